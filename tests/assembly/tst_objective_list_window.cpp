// The objective list over the real selection screen: every candidate entry on its own line, read-only.
#include <QPushButton>
#include <QtTest>

#include "assembly/item_selection_screen.h"
#include "assembly_bank.h"
#include "richtext/rich_text_box.h"
#include "screenshot_check.h"
#include "ui/screen_names.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AssemblyBank;

// One test drives the real item-selection screen of an AssemblyBank and opens the objective list
// window from it.
class TestObjectiveListWindow : public QObject {
    Q_OBJECT

  private slots:
    // Items 1 and 2 share one objective text, yet three entries come back, so entries are not
    // merged by objective. Each entry starts with the zero-padded number, the second addItem value
    // in parentheses, then the objective: item 3 with 12 gives "003(12) " followed by its text.
    void showsEveryCandidateEntryOnItsOwnLine() {
        AssemblyBank bank;
        bank.addItem(1, 3, u"0.5"_s, u"0.4"_s, u"ความเข้าใจ"_s, u"บอกความหมายของเซต"_s);
        bank.addItem(2, 3, u"0.5"_s, u"0.4"_s, u"ความรู้ความจำ"_s, u"บอกความหมายของเซต"_s);
        bank.addItem(3, 12, u"0.5"_s, u"0.4"_s, u"การนำไปใช้"_s, u"หาผลบวกของเซต"_s);
        bank.openSelection();
        const QStringList entries = bank.selection()->candidateEntries();
        QCOMPARE(entries.size(), 3);
        QVERIFY(entries[0].startsWith(u"001(3) บอกความหมายของเซต"_s));
        QVERIFY(entries[2].startsWith(u"003(12) หาผลบวกของเซต"_s));

        // Command15 on the selection screen is what opens the objective list.
        bank.click(screens::itemSelection, u"Command15"_s);
        Screen* window = bank.app.host->find(screens::objectiveList);
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->windowTitle(), u"ข้อที่(จุดประสงค์)ชื่อจุดประสงค์ "_s);
        auto* box = bank.control<RichTextBox>(screens::objectiveList, u"RichTextBox1"_s);
        QVERIFY(box);
        QVERIFY(box->isReadOnly());
        // Each entry followed by a line break, nothing else.
        QCOMPARE(box->toPlainText(), entries.join(u'\n') + u'\n');
        // The trailing line break leaves an empty last block, so three entries give four blocks.
        QCOMPARE(box->document()->blockCount(), entries.size() + 1);
        test::saveScreenshot(window, u"objective_list_window"_s);
        // More than 200 non-background pixels shows the entries were drawn, not only stored.
        QVERIFY(test::inkPixels(box) > 200);

        auto* close = bank.control<QPushButton>(screens::objectiveList, u"Command1"_s);
        QCOMPARE(close->text(), u"ปิดหน้าต่าง"_s);
        // Closing removes the list from view and returns to the still-visible selection screen.
        bank.click(screens::objectiveList, u"Command1"_s);
        QVERIFY(!bank.app.host->isVisible(screens::objectiveList));
        QVERIFY(bank.app.host->isVisible(screens::itemSelection));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }
};

QTEST_MAIN(TestObjectiveListWindow)
#include "tst_objective_list_window.moc"
