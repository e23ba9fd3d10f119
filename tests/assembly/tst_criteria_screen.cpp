// The criteria screen over the real selection screen on a fresh store: draws within an objective by P, by P and R,
// by objective and category, and across the subject by category alone; what each mode shows; the messages.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QtTest>

#include "assembly/criteria_screen.h"
#include "assembly/item_selection_screen.h"
#include "assembly_bank.h"
#include "screenshot_check.h"
#include "store/schema.h"
#include "ui/screen_names.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AssemblyBank;
using velloq::test::itemNumber;

namespace {

// The criteria form's name, used to find its controls.
const QString kForm = screens::criteria;
// kIncomplete and kMoreThanExist are followed in some expected messages by "(เลือกได้ n)", where n
// is the number actually drawn.
const QString kComplete = u"เลือกข้อได้ครบตามจำนวนที่เลือกไว้"_s;
const QString kIncomplete = u"เลือกข้อได้ไม่ครบตามจำนวนที่เลือกไว้"_s;
const QString kMoreThanExist = u"จำนวนข้อที่เลือกมากกว่าจำนวนข้อสอบที่มีอยู่"_s;
const QString kRemember = u"ความรู้ความจำ"_s;
const QString kUnderstand = u"ความเข้าใจ"_s;
const QString kApply = u"การนำไปใช้"_s;

// A null pointer gives a null QVariant, so an item can be stored with no P or no R.
QVariant text(const char* v) { return v ? QVariant(QString::fromUtf8(v)) : QVariant(); }

// Objective 1: items 001–010, P 0.5, R 0.4, categories ความรู้ความจำ, ความเข้าใจ, การนำไปใช้ by turns.
// Objective 2: items 011–020 with the P, R and categories below. Objective 3: items 021–025 without a category.
void fillBank(AssemblyBank& bank) {
    const QString cycle[] = {kRemember, kUnderstand, kApply};
    // Categories cycle from 001, so การนำไปใช้ falls on 003, 006 and 009.
    for (int i = 1; i <= 10; ++i) bank.addItem(i, 1, u"0.5"_s, u"0.4"_s, cycle[(i - 1) % 3]);
    // Index k is item 011 + k; for example, 018 has no P and 020 has no R. With these values, P
    // 0.20–0.80 passes 011, 013, 015, 017 and 020, and the categories put 016 and 019 under
    // การนำไปใช้.
    const char* p[] = {"0.20", "0.85", "0.5", "0.1", "0.80", "0.19", "0.6", nullptr, "0.81", "0.3"};
    const char* r[] = {"0.30", "0.50", "0.10", "0.40", "0.60", "0.50", "0.45", "0.40", "0.40", nullptr};
    const QString cat[] = {kRemember, kUnderstand, kUnderstand, kRemember, kRemember,
                           kApply,    kUnderstand, kRemember,   kApply,    kUnderstand};
    for (int k = 0; k < 10; ++k) bank.addItem(11 + k, 2, text(p[k]), text(r[k]), cat[k]);
    // No category is given to 021–025.
    for (int i = 21; i <= 25; ++i) bank.addItem(i, 3, u"0.5"_s);
}

// Opens the selection screen, then the criteria screen through its button, as a teacher does.
CriteriaScreen* openCriteria(AssemblyBank& bank) {
    bank.openSelection();
    // Command13 is the selection screen's button for this form; a null result means the form was
    // not found.
    bank.click(screens::itemSelection, u"Command13"_s);
    return bank.app.host->findAs<CriteriaScreen>(kForm);
}

QComboBox* combo(AssemblyBank& bank, const QString& name) { return bank.control<QComboBox>(kForm, name); }
QLineEdit* edit(AssemblyBank& bank, const QString& name) { return bank.control<QLineEdit>(kForm, name); }

void chooseMode(AssemblyBank& bank, const QString& option) {
    auto* button = bank.control<QRadioButton>(kForm, option);
    QVERIFY(button);
    // Clicks 8 pixels in from the button's left end, at mid-height, then checks that the click
    // took.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    QVERIFY(button->isChecked());
}

// The objective is set first because changing it refills Combo2, as the first test shows for
// objective 3. Setting the count first would be undone.
void chooseObjective(AssemblyBank& bank, const QString& objective, const QString& howMany) {
    QComboBox* objectives = combo(bank, u"Combo1"_s);
    const int index = objectives->findText(objective);
    QVERIFY2(index >= 0, qPrintable(objective));
    objectives->setCurrentIndex(index);
    QComboBox* count = combo(bank, u"Combo2"_s);
    const int k = count->findText(howMany);
    QVERIFY2(k >= 0, qPrintable(howMany));
    count->setCurrentIndex(k);
}

// Selecting all first makes the typing replace the box's text. With an empty value nothing is
// typed and the old text stays, so callers clear the box themselves.
void typeInto(QLineEdit* box, const QString& value) {
    box->selectAll();
    QTest::keyClicks(box, value);
    // Confirms the box took the text exactly as typed.
    QCOMPARE(box->text(), value);
}

// Values are pushed in the given order.
void queuedDraws(std::initializer_list<double> values, test::QueuedRandom& random) {
    for (double v : values) random.push(v);
}

}  // namespace

class TestCriteriaScreen : public QObject {
    Q_OBJECT

  private slots:
    // Objective 1 holds ten items, so Combo2 offers 1 … 10 and the range boxes show 1 and 10; the
    // bound boxes start at 0 and 1.
    void opensInModePWithTheObjectivesOfTheSelectionScreen() {
        AssemblyBank bank;
        fillBank(bank);
        CriteriaScreen* screen = openCriteria(bank);
        QVERIFY(screen);
        QVERIFY(screen->isVisible());
        QCOMPARE(screen->windowTitle(), u"เลือกข้อสอบตามจุดประสงค์"_s);
        QVERIFY(bank.control<QRadioButton>(kForm, u"Option4"_s)->isChecked());
        QCOMPARE(screen->mode(), CriteriaMode::Difficulty);
        const std::pair<const char*, QString> captions[] = {{"Option4", u"ค่า P"_s},
                                                            {"Option2", u"ค่า P และ R"_s},
                                                            {"Option1", u"จุดประสงค์และพฤติกรรมด้านความรู้-ความจำ"_s},
                                                            {"Option3", u"พฤติกรรมด้านความรู้-ความจำ"_s}};
        // Each option's caption is checked by its object name.
        for (const auto& [name, caption] : captions)
            QCOMPARE(bank.control<QRadioButton>(kForm, QLatin1String(name))->text(), caption);
        QCOMPARE(bank.control<QPushButton>(kForm, u"Command1"_s)->text(), u"เลือกจุดประสงค์"_s);
        QCOMPARE(bank.control<QPushButton>(kForm, u"Command2"_s)->text(), u"ปิดหน้าต่าง"_s);
        // The objectives as the selection screen grouped them, the first chosen with its range.
        QComboBox* objectives = combo(bank, u"Combo1"_s);
        QCOMPARE(objectives->count(), 3);
        QCOMPARE(objectives->itemText(0), u"1"_s);
        QCOMPARE(objectives->itemText(1), u"2"_s);
        QCOMPARE(objectives->itemText(2), u"3"_s);
        QCOMPARE(objectives->currentIndex(), 0);
        QCOMPARE(edit(bank, u"Text1"_s)->text().toInt(), 1);
        QCOMPARE(edit(bank, u"Text2"_s)->text().toInt(), 10);
        QComboBox* howMany = combo(bank, u"Combo2"_s);
        QCOMPARE(howMany->count(), 10);
        QCOMPARE(howMany->itemText(0), u"1"_s);
        QCOMPARE(howMany->itemText(9), u"10"_s);
        QCOMPARE(howMany->currentText(), u"1"_s);
        // Choosing objective 3 gives its range 021–025 and the counts 1 … 5.
        objectives->setCurrentIndex(2);
        // Objective 3 has five items, so the counts shrink to 1 … 5 and the chosen count goes back
        // to 1.
        QCOMPARE(edit(bank, u"Text1"_s)->text().toInt(), 21);
        QCOMPARE(edit(bank, u"Text2"_s)->text().toInt(), 25);
        QCOMPARE(howMany->count(), 5);
        QCOMPARE(howMany->itemText(4), u"5"_s);
        QCOMPARE(howMany->currentText(), u"1"_s);
        // Bounds and categories.
        QCOMPARE(edit(bank, u"Text3"_s)->text(), u"0"_s);
        QCOMPARE(edit(bank, u"Text4"_s)->text(), u"1"_s);
        QCOMPARE(edit(bank, u"Text5"_s)->text(), u"0"_s);
        QCOMPARE(edit(bank, u"Text6"_s)->text(), u"1"_s);
        QComboBox* categories = combo(bank, u"Combo3"_s);
        QStringList shown;
        for (int i = 0; i < categories->count(); ++i) shown << categories->itemText(i);
        QCOMPARE(shown, AssemblyBank::defaultCategories());
        QCOMPARE(categories->currentIndex(), 0);
        // The labels and the four guidance lines, as the teacher reads them.
        QStringList labels;
        // Labels are collected from the whole screen, and each expected text need only appear
        // among them.
        for (QLabel* l : screen->findChildren<QLabel*>()) labels << l->text();
        for (const QString& expected :
             {u"จุดประสงค์ที่"_s, u"เริ่มข้อที่"_s, u"สุดท้ายข้อที่"_s, u"เลือกข้อ"_s, u"ค่า P เริ่มที่"_s, u"ค่า P สุดท้ายที่"_s, u"ค่า R เริ่มที่"_s,
              u"ค่า R สุดท้ายที่"_s, u"ค่า P มากกว่า 0.95 ข้อสอบที่ง่ายมาก"_s, u"ค่า P อยู่ระหว่าง 0.81-0.94 เป็นข้อสอบที่ง่าย"_s,
              u"ค่า P อยู่ระหว่าง 0.20-0.80 เป็นข้อสอบที่ดี"_s, u"ค่า P น้อยกว่า 0.20 เป็นข้อสอบที่ยากถึงยากเกินไป"_s})
            QVERIFY2(labels.contains(expected), qPrintable(expected));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void modeShowsItsControls_data() {
        // Each row names a mode's option, its screenshot and which control groups it shows.
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("shot");
        QTest::addColumn<bool>("objective");  // Combo1, Text1, Text2, Combo2, Text3, Text4
        QTest::addColumn<bool>("r");          // Text5, Text6
        QTest::addColumn<bool>("category");   // Combo3
        QTest::newRow("P") << u"Option4"_s << u"criteria_mode_p"_s << true << false << false;
        QTest::newRow("P and R") << u"Option2"_s << u"criteria_mode_p_r"_s << true << true << false;
        QTest::newRow("objective and category")
            << u"Option1"_s << u"criteria_mode_objective_category"_s << true << true << true;
        // Only the category mode hides the objective boxes; it shows the category box and no R
        // boxes.
        QTest::newRow("category only") << u"Option3"_s << u"criteria_mode_category"_s << false << false << true;
    }
    void modeShowsItsControls() {
        QFETCH(QString, option);
        QFETCH(QString, shot);
        QFETCH(bool, objective);
        QFETCH(bool, r);
        QFETCH(bool, category);
        AssemblyBank bank;
        fillBank(bank);
        CriteriaScreen* screen = openCriteria(bank);
        QVERIFY(screen);
        // Leave mode P first, so that every mode is reached by a change.
        chooseMode(bank, option == u"Option3"_s ? u"Option2"_s : u"Option3"_s);
        chooseMode(bank, option);
        for (const char* name : {"Combo1", "Text1", "Text2", "Combo2", "Text3", "Text4"})
            QVERIFY2(bank.control<QWidget>(kForm, QLatin1String(name))->isVisible() == objective, name);
        for (const char* name : {"Text5", "Text6"})
            QVERIFY2(bank.control<QWidget>(kForm, QLatin1String(name))->isVisible() == r, name);
        QCOMPARE(combo(bank, u"Combo3"_s)->isVisible(), category);
        // The mode options and both buttons show in every mode.
        for (const char* name : {"Option1", "Option2", "Option3", "Option4", "Command1", "Command2"})
            QVERIFY2(bank.control<QWidget>(kForm, QLatin1String(name))->isVisible(), name);
        // A label goes with its box.
        for (QLabel* label : screen->findChildren<QLabel*>())
            if (label->buddy()) QCOMPARE(label->isVisible(), label->buddy()->isVisible());

        // Lets the layout settle before the picture is taken, so the ink checks see the drawn
        // controls.
        test::AppFixture::settle();
        test::saveScreenshot(screen, shot);
        // What the picture shows: the mode buttons and the draw button are drawn, the visible boxes hold their text.
        QVERIFY(test::inkPixels(bank.control<QWidget>(kForm, option)) > 30);
        QVERIFY(test::inkPixels(bank.control<QWidget>(kForm, u"Command1"_s)) > 30);
        // Text3 shows "0" and Text6 shows "1" at this point, so a few dark pixels prove the text
        // is drawn.
        if (objective) QVERIFY(test::inkPixels(edit(bank, u"Text3"_s)) > 5);
        if (r) QVERIFY(test::inkPixels(edit(bank, u"Text6"_s)) > 5);
        if (category) QVERIFY(test::inkPixels(combo(bank, u"Combo3"_s)) > 30);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // The expected numbers fit taking position floor(draw × items left) among the items still in
    // the pool. For example, with five items, 0.0 takes 011, then 0.99 of the four left takes the
    // last, 020, then 0.5 of the three left takes the middle one, 015.
    void objectiveDrawsWithinTheBounds_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("pLow");
        QTest::addColumn<QString>("pHigh");
        QTest::addColumn<QString>("rLow");
        QTest::addColumn<QString>("rHigh");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("howMany");
        QTest::addColumn<QStringList>("preselected");
        QTest::addColumn<QStringList>("drawn");
        QTest::addColumn<QString>("message");
        // P 0.20–0.80 in objective 2: 011, 013, 015, 017, 020 pass; draws 0.0, 0.99, 0.5 take the first, the
        // last, then the middle one of those left.
        QTest::newRow("P band, three of five")
            << u"Option4"_s << u"0.20"_s << u"0.80"_s << u"0"_s << u"1"_s << QString() << u"3"_s << QStringList()
            << QStringList{u"011"_s, u"020"_s, u"015"_s} << kComplete;
        // With 011 and 017 selected first, the pool is 013, 015 and 020: 0.0 takes 013, 0.99 of
        // the two left takes 020, and 0.5 takes the remaining 015.
        QTest::newRow("P band, selected items left out")
            << u"Option4"_s << u"0.20"_s << u"0.80"_s << u"0"_s << u"1"_s << QString() << u"3"_s
            << QStringList{u"011"_s, u"017"_s} << QStringList{u"013"_s, u"020"_s, u"015"_s} << kComplete;
        // Only 016, at 0.19, lies in 0.15–0.19, so the draw stops at 1 of 3.
        QTest::newRow("one item passes of ten")
            << u"Option4"_s << u"0.15"_s << u"0.19"_s << u"0"_s << u"1"_s << QString() << u"3"_s << QStringList()
            << QStringList{u"016"_s} << kIncomplete + u"(เลือกได้ 1)"_s;
        // R 0.30–0.50 keeps 011 and 017 of the five (013 0.10, 015 0.60, 020 without R).
        QTest::newRow("P and R") << u"Option2"_s << u"0.20"_s << u"0.80"_s << u"0.30"_s << u"0.50"_s << QString()
                                 << u"2"_s << QStringList() << QStringList{u"011"_s, u"017"_s} << kComplete;
        // The same two items pass as in the row above, so asking for 3 leaves the draw one short.
        QTest::newRow("P and R, fewer pass")
            << u"Option2"_s << u"0.20"_s << u"0.80"_s << u"0.30"_s << u"0.50"_s << QString() << u"3"_s << QStringList()
            << QStringList{u"011"_s, u"017"_s} << kIncomplete + u"(เลือกได้ 2)"_s;
        // ความเข้าใจ within P 0.20–0.80: 013, 017, 020 (012 has P 0.85); R plays no part.
        QTest::newRow("objective and category")
            << u"Option1"_s << u"0.20"_s << u"0.80"_s << u"0.9"_s << u"1"_s << kUnderstand << u"4"_s << QStringList()
            << QStringList{u"013"_s, u"020"_s, u"017"_s} << kIncomplete + u"(เลือกได้ 3)"_s;
        // 0.90–1 admits no item of objective 2, whose highest P is 0.85.
        QTest::newRow("nothing passes") << u"Option4"_s << u"0.90"_s << u"1"_s << u"0"_s << u"1"_s << QString()
                                        << u"1"_s << QStringList() << QStringList() << kIncomplete + u"(เลือกได้ 0)"_s;
    }
    void objectiveDrawsWithinTheBounds() {
        QFETCH(QString, option);
        QFETCH(QString, pLow);
        QFETCH(QString, pHigh);
        QFETCH(QString, rLow);
        QFETCH(QString, rHigh);
        QFETCH(QString, category);
        QFETCH(QString, howMany);
        QFETCH(QStringList, preselected);
        QFETCH(QStringList, drawn);
        QFETCH(QString, message);
        AssemblyBank bank;
        fillBank(bank);
        QVERIFY(openCriteria(bank));
        ItemSelectionScreen* selection = bank.selection();
        if (!preselected.isEmpty()) selection->appendSelected(preselected);
        // Kept so the test can show below that a draw does not change 013's pick count.
        const QVariant pickcount = bank.field(u"013"_s, item::pickcount);
        chooseMode(bank, option);
        chooseObjective(bank, u"2"_s, howMany);
        // Objective 2 covers 011–020.
        QCOMPARE(edit(bank, u"Text1"_s)->text().toInt(), 11);
        QCOMPARE(edit(bank, u"Text2"_s)->text().toInt(), 20);
        typeInto(edit(bank, u"Text3"_s), pLow);
        typeInto(edit(bank, u"Text4"_s), pHigh);
        // R boxes are hidden in mode P, so only the other modes fill them.
        if (option != u"Option4"_s) {
            typeInto(edit(bank, u"Text5"_s), rLow);
            typeInto(edit(bank, u"Text6"_s), rHigh);
        }
        if (!category.isEmpty())
            combo(bank, u"Combo3"_s)->setCurrentIndex(combo(bank, u"Combo3"_s)->findText(category));
        // Every row gets the same three draws; rows that pass fewer items leave some draws unused.
        queuedDraws({0.0, 0.99, 0.5}, bank.app.random);
        bank.click(kForm, u"Command1"_s);

        // Draws are appended after whatever was selected before.
        QCOMPARE(selection->selectedNumbers(), preselected + drawn);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{message});
        // Every drawn item is of objective 2 and within the P band; none is drawn twice.
        const QStringList all = selection->selectedNumbers();
        QCOMPARE(QSet<QString>(all.begin(), all.end()).size(), all.size());
        for (const QString& n : drawn) {
            QCOMPARE(bank.field(n, item::nonum).toInt(), 2);
            const double p = bank.field(n, item::p1).toDouble();
            // Band ends are inclusive, which matches rows such as 011 at exactly 0.20.
            QVERIFY2(pLow.toDouble() <= p && p <= pHigh.toDouble(), qPrintable(n));
        }
        // Drawing leaves the pick counters alone.
        QCOMPARE(bank.field(u"013"_s, item::pickcount), pickcount);
        // The criteria screen stays open for the next draw.
        QVERIFY(bank.app.host->isVisible(kForm));
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Each row makes one bound box invalid and expects that box's message, with the typed text
    // echoed in quotes.
    void boundsThatAreNotNumbersDrawNothing_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("P from") << u"Option4"_s << u"Text3"_s << u"abc"_s
                                << u"ค่า P เริ่มที่ ต้องเป็นตัวเลข เช่น 0.20 (ที่พิมพ์ไว้คือ \"abc\")"_s;
        QTest::newRow("P to, empty") << u"Option1"_s << u"Text4"_s << QString()
                                     << u"ค่า P สุดท้ายที่ ต้องเป็นตัวเลข เช่น 0.20 (ที่พิมพ์ไว้คือ \"\")"_s;
        // A decimal comma is not taken as a number.
        QTest::newRow("R to") << u"Option2"_s << u"Text6"_s << u"0,5"_s
                              << u"ค่า R สุดท้ายที่ ต้องเป็นตัวเลข เช่น 0.20 (ที่พิมพ์ไว้คือ \"0,5\")"_s;
    }
    void boundsThatAreNotNumbersDrawNothing() {
        QFETCH(QString, option);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        AssemblyBank bank;
        fillBank(bank);
        QVERIFY(openCriteria(bank));
        chooseMode(bank, option);
        chooseObjective(bank, u"2"_s, u"2"_s);
        QLineEdit* bound = edit(bank, box);
        // Cleared first, so the empty row leaves the box truly empty.
        bound->clear();
        if (!typed.isEmpty()) typeInto(bound, typed);
        bank.click(kForm, u"Command1"_s);
        QCOMPARE(bank.app.dialogs.messages(), QStringList{message});
        // A bad bound draws nothing.
        QVERIFY(bank.selection()->selectedNumbers().isEmpty());
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Items 101–110 form objective 7, the only objective, so it is chosen at opening and its range
    // shows the numbers unchanged.
    void itemNumbersOfThreeDigitsAreUsedAsTheyAre() {
        AssemblyBank bank;
        for (int i = 101; i <= 110; ++i) bank.addItem(i, 7, u"0.5"_s);
        QVERIFY(openCriteria(bank));
        QCOMPARE(combo(bank, u"Combo1"_s)->currentText(), u"7"_s);
        QCOMPARE(edit(bank, u"Text1"_s)->text().toInt(), 101);
        QCOMPARE(edit(bank, u"Text2"_s)->text().toInt(), 110);
        chooseObjective(bank, u"7"_s, u"1"_s);
        bank.app.random.push(0.45);  // the fifth of ten
        bank.click(kForm, u"Command1"_s);
        // Position floor(0.45 × 10) = 4 among positions 0–9 is item 105.
        QCOMPARE(bank.selection()->selectedNumbers(), QStringList{u"105"_s});
        QCOMPARE(bank.app.dialogs.messages(), QStringList{kComplete});
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    void categoryOnlyAsksHowMany_data() {
        QTest::addColumn<QStringList>("preselected");
        QTest::addColumn<QVariant>("answer");  // null: the input box is cancelled
        QTest::addColumn<QStringList>("drawn");
        QTest::addColumn<QStringList>("messages");
        // การนำไปใช้ holds 003, 006, 009, 016, 019; draws 0.0 then 0.99 take the first and the last left.
        QTest::newRow("two drawn") << QStringList{u"006"_s} << QVariant(u"2"_s) << QStringList{u"003"_s, u"019"_s}
                                   << QStringList();
        // Asking for 6 from a category that holds 5 is refused outright and draws nothing.
        QTest::newRow("more than the category holds")
            << QStringList() << QVariant(u"6"_s) << QStringList() << QStringList{kMoreThanExist};
        // Four of the five are already selected, so asking for 3 yields only 019 and the message
        // counts 1.
        QTest::newRow("fewer left than asked")
            << QStringList{u"003"_s, u"006"_s, u"009"_s, u"016"_s} << QVariant(u"3"_s) << QStringList{u"019"_s}
            << QStringList{kMoreThanExist + u"(เลือกได้ 1)"_s};
        // With all five selected, the screen says so instead of drawing.
        QTest::newRow("every item already selected")
            << QStringList{u"003"_s, u"006"_s, u"009"_s, u"016"_s, u"019"_s} << QVariant(u"1"_s) << QStringList()
            << QStringList{u"ข้อสอบของพฤติกรรมนี้ถูกเลือกไว้ครบทุกข้อแล้ว ไม่มีข้อให้สุ่มเพิ่ม"_s};
        // A non-numeric answer is refused.
        QTest::newRow("not a number") << QStringList() << QVariant(u"สอง"_s) << QStringList()
                                      << QStringList{u"จำนวนข้อต้องเป็นตัวเลขจำนวนเต็มตั้งแต่ 1 ขึ้นไป"_s};
        // A cancelled input box draws nothing and shows no message.
        QTest::newRow("cancelled") << QStringList() << QVariant() << QStringList() << QStringList();
    }
    void categoryOnlyAsksHowMany() {
        QFETCH(QStringList, preselected);
        QFETCH(QVariant, answer);
        QFETCH(QStringList, drawn);
        QFETCH(QStringList, messages);
        AssemblyBank bank;
        fillBank(bank);
        QVERIFY(openCriteria(bank));
        ItemSelectionScreen* selection = bank.selection();
        if (!preselected.isEmpty()) selection->appendSelected(preselected);
        chooseMode(bank, u"Option3"_s);
        QComboBox* categories = combo(bank, u"Combo3"_s);
        categories->setCurrentIndex(categories->findText(kApply));
        // The answer is scripted before the click, so the input box the click raises receives it.
        if (answer.isNull())
            bank.app.dialogs.cancelInput();
        else
            bank.app.dialogs.answerInput(answer.toString());
        queuedDraws({0.0, 0.99}, bank.app.random);
        bank.click(kForm, u"Command1"_s);

        // The input box is the first dialog shown, ahead of any message, and it offers 1 as its
        // default.
        const auto& input = bank.app.dialogs.shown().front();
        QCOMPARE(input.kind, test::ScriptedDialogs::Kind::Input);
        QCOMPARE(input.text, u"ใส่จำนวนข้อที่ต้องการทำ"_s);
        QCOMPARE(input.title, u"เลือกจำนวนข้อสอบ"_s);
        QCOMPARE(bank.app.dialogs.inputDefaults(), QStringList{u"1"_s});
        QCOMPARE(selection->selectedNumbers(), preselected + drawn);
        // A complete draw in this mode shows no message, which is why the "two drawn" row expects
        // none.
        QCOMPARE(bank.app.dialogs.messages(), messages);
        // Every drawn item belongs to การนำไปใช้, even though objective 1 items of other
        // categories exist.
        for (const QString& n : drawn) QCOMPARE(bank.field(n, item::ana_detail1).toString(), kApply);
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }

    // Two draws of 0.0 take the first item left each time: 001 of 001–010, then 002.
    void closingKeepsWhatWasAppended() {
        AssemblyBank bank;
        fillBank(bank);
        QVERIFY(openCriteria(bank));
        chooseObjective(bank, u"1"_s, u"2"_s);
        queuedDraws({0.0, 0.0}, bank.app.random);
        bank.click(kForm, u"Command1"_s);
        QCOMPARE(bank.selection()->selectedNumbers(), (QStringList{u"001"_s, u"002"_s}));
        // Command2 hides the criteria form and returns to the selection screen without undoing the
        // draw.
        bank.click(kForm, u"Command2"_s);
        QVERIFY(!bank.app.host->isVisible(kForm));
        QVERIFY(bank.app.host->isVisible(screens::itemSelection));
        QCOMPARE(bank.selection()->selectedNumbers(), (QStringList{u"001"_s, u"002"_s}));
        QCOMPARE(bank.app.dialogs.messages(), QStringList{kComplete});
        VELLOQ_VERIFY_DIALOGS(bank.app.dialogs);
    }
};

QTEST_MAIN(TestCriteriaScreen)
#include "tst_criteria_screen.moc"
