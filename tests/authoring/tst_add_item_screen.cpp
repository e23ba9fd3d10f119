// The add screen on a real store and content folder: proposals, the stored record and files in both modes,
// incomplete input, duplicates, failures, the way in from the main menu and what the teacher sees.
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "add_fixture.h"
#include "app_fixture.h"
#include "authoring/add_item_screen.h"
#include "authoring/item_form.h"
#include "bank/add_item_rules.h"
#include "bank/item_writer.h"
#include "content/content_file.h"
#include "item_fixture.h"
#include "richtext/rich_text_box.h"
#include "screenshot_check.h"
#include "store/record_set.h"
#include "test_files.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AddFixture;
using velloq::test::AppFixture;
using velloq::test::fileBytes;

namespace {

// The add screen's name as the host knows it. It is used where the test reaches the screen through
// the host instead of the fixture.
const QString kForm = u"Form13"_s;

// Seeds a bare record holding only its number and, optionally, labels for an0 … an3 (at most
// four). This lets the number proposal be checked against stored rows.
void addRecord(AppFixture& app, const QString& table, const QString& number, const QStringList& labels = {}) {
    QStringList fields{u"no1"_s};
    QVariantList values{number};
    const char* names[] = {"an0", "an1", "an2", "an3"};
    for (int i = 0; i < labels.size(); ++i) {
        fields << QLatin1String(names[i]);
        values << labels[i];
    }
    QVERIFY(app.db().insertRow(table, fields, values).isOk());
}

}  // namespace

// Each slot builds its own AddFixture, so every case starts on a fresh store and content folder.
class TestAddItemScreen : public QObject {
    Q_OBJECT

  private slots:
    // The proposal is the highest stored number plus one, zero-padded to three digits. Stored 001
    // and 009 give "010", and 050 stored before 007 still gives "051". With 999 stored no
    // three-digit number is left, so nothing is proposed and the typed "555" survives activation.
    void numberProposal_data() {
        QTest::addColumn<QStringList>("stored");   // in the order of storing
        QTest::addColumn<QString>("proposed");     // on opening (Text1 starts empty)
        QTest::addColumn<QString>("afterTyping");  // on the next activation after "555" was typed
        QTest::newRow("empty table") << QStringList{} << "001"
                                     << "001";
        QTest::newRow("009") << QStringList{u"001"_s, u"009"_s} << "010"
                             << "010";
        QTest::newRow("099") << QStringList{u"099"_s} << "100"
                             << "100";
        QTest::newRow("999 keeps the text") << QStringList{u"998"_s, u"999"_s} << ""
                                            << "555";
        QTest::newRow("highest, not most recently stored") << QStringList{u"050"_s, u"007"_s} << "051"
                                                           << "051";
    }
    // Activation replaces typed text whenever a proposal exists. Only the 999 row keeps what was
    // typed.
    void numberProposal() {
        QFETCH(QStringList, stored);
        QFETCH(QString, proposed);
        QFETCH(QString, afterTyping);
        AddFixture f;
        for (const QString& n : stored) addRecord(f.app, f.subject.table(), n);
        QVERIFY(f.open());
        QCOMPARE(f.text(u"Text1"_s), proposed);
        f.type(u"Text1"_s, u"555"_s);
        // Calling onActivate directly stands in for returning to the screen, which recomputes the
        // proposal.
        f.screen->onActivate();
        QCOMPARE(f.text(u"Text1"_s), afterTyping);
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    // Checks captions, tooltips, the default label texts and the defaults of Text23 and Text24. It
    // also checks the named toolbars, a few toolbar buttons, the menu actions and the category
    // combo.
    void controlsAndCaptions() {
        AddFixture f;
        QVERIFY(f.open());
        QCOMPARE(f.screen->windowTitle(), u"โปรแกรมคลังข้อสอบ "_s);
        QCOMPARE(f.control<QPushButton>(u"Command1"_s)->text(), u"ตกลงเพิ่ม"_s);
        QCOMPARE(f.control<QPushButton>(u"Command2"_s)->toolTip(), u"กลับเมนู"_s);
        for (int c = 3; c <= 7; ++c) QCOMPARE(f.control<QPushButton>(u"Command%1"_s.arg(c))->text(), u"รูปภาพ"_s);
        QCOMPARE(f.control<QPushButton>(u"Command8"_s)->text(), u"เนื้อเรื่อง"_s);
        const QStringList letters{u"ก"_s, u"ข"_s, u"ค"_s, u"ง"_s, u"จ"_s};
        for (int k = 1; k <= 5; ++k) {
            auto* option = f.control<QRadioButton>(u"Option%1"_s.arg(k));
            QCOMPARE(option->text(), u"(%1)."_s.arg(letters[k - 1]));
            QCOMPARE(option->toolTip(), u"ข้อ %1. ถูก"_s.arg(letters[k - 1]));
        }
        for (const auto& [name, label] : {std::pair{u"Text3"_s, u"(ก)."_s},
                                          {u"Text5"_s, u"(ข)."_s},
                                          {u"Text7"_s, u"(ค)."_s},
                                          {u"Text9"_s, u"(ง)."_s},
                                          {u"Text27"_s, u"(จ)."_s},
                                          {u"Text23"_s, u"0"_s},
                                          {u"Text24"_s, u"-"_s}})
            QCOMPARE(f.text(name), label);
        QCOMPARE(f.control<QLineEdit>(u"Text1"_s)->toolTip(), u"ข้อที่"_s);
        QCOMPARE(f.box(u"RichTextBox6"_s)->toolTip(), u"ข้อที่ถูก"_s);
        // Every toolbar with its frame name, and the categories each once, the first chosen.
        for (const char* frame : {"Frame6", "Frame2", "Frame3", "Frame4", "Frame5", "Frame7"})
            QVERIFY(f.screen->findChild<QWidget*>(QLatin1String(frame)));
        QVERIFY(f.control<QWidget>(u"Command43"_s));  // stem toolbar: open
        QVERIFY(f.control<QWidget>(u"Command75"_s));  // choice 5 toolbar: font
        auto* combo = f.control<QComboBox>(u"Combo1"_s);
        // The fixture inserted three category rows with one repeated, yet the combo holds two
        // entries: repeats appear once, and the first is current.
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->currentText(), u"ความรู้ความจำ"_s);
        for (const char* action : {"mchoice1", "mchoice2", "mfont", "mbeo1"})
            QVERIFY2(f.screen->findChild<QAction*>(QLatin1String(action)), action);
        QCOMPARE(f.screen->findChild<QAction*>(u"mbeo1"_s)->shortcut(), QKeySequence(u"Ctrl+Z"_s));
    }

    void fileModeStoresRecordAndFiles() {
        AddFixture f;
        QVERIFY(f.open());
        f.type(u"Text1"_s, u"007"_s);
        f.fill({u"ข้อใดคือค่าของ √16 + π?"_s, u"4 + π"_s, u"16"_s, u"x² ≤ 4"_s, u"∞"_s}, 3);
        f.type(u"Text20"_s, u"0.57"_s);
        f.type(u"Text15"_s, u"0.31"_s);
        f.type(u"Text23"_s, u"2"_s);
        f.type(u"Text24"_s, u"อ่านจับใจความ"_s);
        f.control<QComboBox>(u"Combo1"_s)->setCurrentIndex(1);
        // Each box's RTF is captured before the click because storing clears the boxes. The
        // decoded files are compared against these captures.
        const QString boxes[] = {u"RichTextBox2"_s, u"RichTextBox3"_s, u"RichTextBox4"_s, u"RichTextBox5"_s,
                                 u"RichTextBox7"_s};
        QList<QByteArray> rtf;
        for (const QString& b : boxes) rtf << f.box(b)->textRtf();
        const QByteArray stemRtf = f.box(u"RichTextBox1"_s)->textRtf();
        f.click(u"Command1"_s);

        // Exactly one message, the item-count notice ending in the stored number.
        QCOMPARE(f.app.dialogs.messages(), QStringList{u"ข้อสอบมีจำนวนข้อ007"_s});
        const ContentPaths paths = f.paths();
        // Content files of subject 12, item 007, each holding its box's RTF enciphered.
        QCOMPARE(f.contentFiles(), (QStringList{u"m120071.rtf"_s, u"m120072.rtf"_s, u"m120073.rtf"_s, u"m120074.rtf"_s,
                                                u"m120075.rtf"_s, u"n12007.rtf"_s}));
        // Reading back with the content key must return each box's RTF byte for byte.
        for (int k = 1; k <= 5; ++k) {
            auto bytes = readContentFile(paths.choice(12, u"007"_s, k), f.key());
            QVERIFY2(bytes, qPrintable(bytes.message()));
            QCOMPARE(bytes.value(), rtf[k - 1]);
        }
        QCOMPARE(readContentFile(paths.stem(12, u"007"_s), f.key()).value(), stemRtf);
        QVERIFY(fileBytes(paths.stem(12, u"007"_s)) != stemRtf);  // enciphered on disk

        auto r = f.record(u"007"_s);
        QVERIFY(r);
        const int choiceFields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
        // In file mode the record holds file paths instead of texts. correct holds the path of the
        // picked choice: pick 3 maps to ans2 because fields count from 0.
        for (int k = 1; k <= 5; ++k) QCOMPARE(r->text(choiceFields[k - 1]), paths.choice(12, u"007"_s, k));
        QCOMPARE(r->text(item::stem), paths.stem(12, u"007"_s));
        QCOMPARE(r->text(item::correct), r->text(item::ans2));
        QCOMPARE(f.screen->answerValue(), r->text(item::ans2));
        QCOMPARE((QStringList{r->text(item::an0), r->text(item::an1), r->text(item::an2), r->text(item::an3),
                              r->text(item::an4)}),
                 (QStringList{u"(ก)."_s, u"(ข)."_s, u"(ค)."_s, u"(ง)."_s, u"(จ)."_s}));
        // Text20 lands in pbi1 and Text15 in p3. Every other P/R field holds "0" rather than
        // staying null.
        QCOMPARE(r->text(item::pbi1), u"0.57"_s);
        QCOMPARE(r->text(item::p1), u"0"_s);
        QCOMPARE(r->text(item::p3), u"0.31"_s);
        for (int field :
             {item::pbi2, item::p2, item::pbi3, item::pbi4, item::p4, item::pbi5, item::p5, item::pbi6, item::p6})
            QCOMPARE(r->text(field), u"0"_s);
        // With nothing typed in Text22, anadate holds a date value. This contrasts with
        // typedDateIsStoredAsTyped, where typed text is stored unchanged.
        QCOMPARE(r->field(item::anadate), QVariant(QDate(2026, 12, 13)));
        // Text23 goes to nonum, Text24 to objtext, the chosen combo text to ana_detail1, and
        // addflag is set to 1.
        QCOMPARE(r->text(item::nonum), u"2"_s);
        QCOMPARE(r->text(item::objtext), u"อ่านจับใจความ"_s);
        QCOMPARE(r->text(item::ana_detail1), u"ความเข้าใจ"_s);
        QCOMPARE(r->field(item::addflag).toInt(), 1);
        // With no pictures added, the picture fields, richt and the pick fields stay null.
        for (int field :
             {item::pic1, item::pic2, item::pic3, item::pic4, item::pic5, item::richt, item::lastpick, item::pickcount})
            QVERIFY2(isNull(r->field(field)), qPrintable(r->fieldName(field)));

        // Cleared for the next item; labels, objective and category kept.
        QCOMPARE(f.text(u"Text1"_s), u"008"_s);
        for (const QString& b : {u"RichTextBox1"_s, u"RichTextBox2"_s, u"RichTextBox7"_s, u"RichTextBox6"_s})
            QVERIFY(f.box(b)->toPlainText().isEmpty());
        for (const QString& t : {u"Text12"_s, u"Text15"_s, u"Text20"_s, u"Text21"_s, u"Text25"_s, u"Text26"_s})
            QVERIFY(f.text(t).isEmpty());
        // The pick is reset to 0, so the next item needs its own choice.
        QCOMPARE(f.screen->form()->picked(), 0);
        QCOMPARE(f.text(u"Text24"_s), u"อ่านจับใจความ"_s);
        QCOMPARE(f.control<QComboBox>(u"Combo1"_s)->currentText(), u"ความเข้าใจ"_s);
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    // Typed date text is stored without being parsed into a date and stays on the screen for the
    // next item.
    void typedDateIsStoredAsTyped() {
        AddFixture f;
        QVERIFY(f.open());
        f.fill({u"a"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, 1);
        f.type(u"Text22"_s, u"13/12/2569"_s);
        f.click(u"Command1"_s);
        QCOMPARE(f.record(u"001"_s)->text(item::anadate), u"13/12/2569"_s);
        QCOMPARE(f.text(u"Text22"_s), u"13/12/2569"_s);  // kept for the next item
    }

    // An empty kind makes plain mode: texts go into the record and no content file is written.
    void plainModeStoresTexts() {
        AddFixture f(3, QString());
        QVERIFY(f.open());
        f.fill({u"โจทย์ข้อหนึ่ง"_s, u"ก หนึ่ง"_s, u"ข สอง"_s, u"ค สาม"_s, u"ง สี่"_s, u"จ ห้า"_s}, 2);
        f.type(u"Text25"_s, u"0.2"_s);
        f.click(u"Command1"_s);
        QCOMPARE(f.app.dialogs.messages(), QStringList{u"ข้อสอบมีจำนวนข้อ001"_s});
        QVERIFY(f.contentFiles().isEmpty());
        auto r = f.record(u"001"_s);
        QVERIFY(r);
        QCOMPARE(r->text(item::stem), u"โจทย์ข้อหนึ่ง"_s);
        QCOMPARE((QStringList{r->text(item::ans0), r->text(item::ans1), r->text(item::ans2), r->text(item::ans3)}),
                 (QStringList{u"ก หนึ่ง"_s, u"ข สอง"_s, u"ค สาม"_s, u"ง สี่"_s}));
        // correct holds the text of the picked choice: pick 2 maps to ans1.
        QCOMPARE(r->text(item::correct), u"ข สอง"_s);
        QCOMPARE(r->text(item::an1), u"(ข)."_s);
        QCOMPARE(r->text(item::p1), u"0"_s);
        // Text25 feeds pbi6, while p6 defaults to "0".
        QCOMPARE(r->text(item::pbi6), u"0.2"_s);
        QCOMPARE(r->text(item::p6), u"0"_s);
        // The analysis date as typed, even when empty.
        QVERIFY(!isNull(r->field(item::anadate)));
        QCOMPARE(r->text(item::anadate), QString());
        // With four choices and plain mode, the fields that file mode fills stay null. These are
        // choice 5, its label, the flag, nonum and objtext.
        for (int field : {item::ans4, item::an4, item::richt, item::addflag, item::nonum, item::objtext, item::pic1})
            QVERIFY2(isNull(r->field(field)), qPrintable(r->fieldName(field)));
        // Choice 5 and its R/P stay on the screen; choices 1 … 4 and the other R/P are cleared.
        QCOMPARE(f.box(u"RichTextBox7"_s)->text(), u"จ ห้า"_s);
        QCOMPARE(f.text(u"Text25"_s), u"0.2"_s);
        QVERIFY(f.box(u"RichTextBox3"_s)->text().isEmpty());
        QVERIFY(f.text(u"Text12"_s).isEmpty());
        // The number still advances in plain mode, from 001 to 002.
        QCOMPARE(f.text(u"Text1"_s), u"002"_s);
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    // A lowercase "o" is still file mode: six content files are written, and correct holds the
    // path of choice 4 in subject 1's table.
    void lowerCaseKindIsFileMode() {
        AddFixture f(1, u"o"_s);
        QVERIFY(f.open());
        f.fill({u"s"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, 4);
        f.click(u"Command1"_s);
        QCOMPARE(f.contentFiles().size(), 6);
        auto rs = f.app.db().openTable(u"answer"_s);
        QCOMPARE(rs.value()->recordCount(), 1);
        QCOMPARE(rs.value()->text(item::correct), f.paths().choice(1, u"001"_s, 4));
    }

    // Each row sets subject kind and choice count, the typed number, the texts, the pick, and
    // whether a record should result. The number must be exactly three digits, and the stem counts
    // as blank when only whitespace. Choice 5 is optional with four choices but required with
    // five. "T" needs two choices, "S" one answer, and plain the same four as "O".
    void incompleteInputStoresNothing_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("choices");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QStringList>("texts");  // stem, choices 1 … 5
        QTest::addColumn<int>("picked");
        QTest::addColumn<bool>("stored");
        const QStringList full{u"s"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s};
        // without(i) blanks entry i. The stem becomes only spaces and a newline, so blankness must
        // be judged after trimming; a choice becomes empty.
        auto without = [&](int i) {
            QStringList t = full;
            t[i] = i == 0 ? u"  \n "_s : QString();
            return t;
        };
        QTest::newRow("complete") << "O"
                                  << "4"
                                  << "001" << full << 1 << true;
        QTest::newRow("two digits") << "O"
                                    << "4"
                                    << "01" << full << 1 << false;
        QTest::newRow("four digits") << "O"
                                     << "4"
                                     << "0001" << full << 1 << false;
        QTest::newRow("not digits") << "O"
                                    << "4"
                                    << "0a1" << full << 1 << false;
        QTest::newRow("blank stem") << "O"
                                    << "4"
                                    << "001" << without(0) << 1 << false;
        QTest::newRow("choice 1 empty") << "O"
                                        << "4"
                                        << "001" << without(1) << 2 << false;
        QTest::newRow("choice 4 empty") << "O"
                                        << "4"
                                        << "001" << without(4) << 1 << false;
        QTest::newRow("choice 5 empty, four choices") << "O"
                                                      << "4"
                                                      << "001" << without(5) << 1 << true;
        QTest::newRow("choice 5 empty, five choices") << "O"
                                                      << "5"
                                                      << "001" << without(5) << 1 << false;
        QTest::newRow("no pick") << "O"
                                 << "4"
                                 << "001" << full << 0 << false;
        QTest::newRow("true/false, choice 2 empty") << "T"
                                                    << "4"
                                                    << "001" << without(2) << 1 << false;
        QTest::newRow("true/false, two choices") << "T"
                                                 << "4"
                                                 << "001" << QStringList{u"s"_s, u"ถูก"_s, u"ผิด"_s} << 2 << true;
        QTest::newRow("fill-in, no answer") << "S"
                                            << "4"
                                            << "001" << QStringList{u"s"_s} << 1 << false;
        QTest::newRow("fill-in, one answer") << "S"
                                             << "4"
                                             << "001" << QStringList{u"s"_s, u"12"_s} << 1 << true;
        QTest::newRow("plain, choice 3 empty") << ""
                                               << "4"
                                               << "001" << without(3) << 1 << false;
        QTest::newRow("plain, no pick") << ""
                                        << "4"
                                        << "001" << full << 0 << false;
    }
    // A stored row shows the count message for its number and leaves one row. A refused row shows
    // the fill-in-everything message and writes neither a row nor a content file.
    void incompleteInputStoresNothing() {
        QFETCH(QString, kind);
        QFETCH(QString, choices);
        QFETCH(QString, number);
        QFETCH(QStringList, texts);
        QFETCH(int, picked);
        QFETCH(bool, stored);
        AddFixture f(12, kind, choices);
        QVERIFY(f.open());
        f.type(u"Text1"_s, number);
        f.fill(texts, picked);
        f.click(u"Command1"_s);
        if (stored) {
            QCOMPARE(f.app.dialogs.messages(), QStringList{itemCountMessage(number)});
            QCOMPARE(f.app.db().countRows(f.subject.table()), 1);
        } else {
            QCOMPARE(f.app.dialogs.messages(), QStringList{u"เติมข้อมูลให้ครบ."_s});
            QCOMPARE(f.app.db().countRows(f.subject.table()), 0);
            QVERIFY(f.contentFiles().isEmpty());
            // What was typed stays on the screen.
            QCOMPARE(f.text(u"Text1"_s), number);
            // value(1) is empty when the row gave no choice texts, as in the fill-in row with no
            // answer.
            QCOMPARE(f.box(u"RichTextBox2"_s)->text(), texts.value(1));
        }
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    // Item 003 already exists through ItemFixture, so 004 is proposed. Retyping 003 is refused
    // with a warning, and the old content is left as it was.
    void existingNumberIsRefused() {
        AddFixture f;
        test::ItemFixture items(f.app.db(), f.paths().folder(), f.key(), f.subject);
        QVERIFY(items.add(u"003"_s, u"old"_s));
        const QString before = items.contentOf(u"003"_s);
        QVERIFY(f.open());
        QCOMPARE(f.text(u"Text1"_s), u"004"_s);
        f.type(u"Text1"_s, u"003"_s);
        f.fill({u"new stem"_s, u"n1"_s, u"n2"_s, u"n3"_s, u"n4"_s, u"n5"_s}, 1);
        f.click(u"Command1"_s);
        QCOMPARE(f.app.dialogs.messages(), QStringList{duplicateItemMessage(u"003"_s)});
        QCOMPARE(f.app.dialogs.shown().back().icon, Dialogs::Icon::Warning);
        // The stored content of 003 matches the capture taken before the attempt.
        QCOMPARE(items.contentOf(u"003"_s), before);
        QCOMPARE(f.app.db().countRows(f.subject.table()), 1);
        QCOMPARE(f.box(u"RichTextBox1"_s)->text(), u"new stem"_s);  // nothing typed is lost
        VELLOQ_VERIFY_DIALOGS(f.app.dialogs);
    }

    // Removing the content folder makes writing the first choice file fail. The warning names item
    // 001's choice-1 file, no row is stored, and the typed stem and number remain.
    void aFileErrorIsReportedAndNothingStored() {
        AddFixture f;
        QVERIFY(f.open());
        QVERIFY(QDir(f.paths().folder()).removeRecursively());
        f.fill({u"s"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s}, 1);
        f.click(u"Command1"_s);
        // Only one dialog is shown, so no count message follows the error.
        QCOMPARE(f.app.dialogs.shown().size(), size_t(1));
        QCOMPARE(f.app.dialogs.shown().front().icon, Dialogs::Icon::Warning);
        QVERIFY(f.app.dialogs.lastMessage().startsWith(u"เขียนแฟ้ม"_s));
        QVERIFY(f.app.dialogs.lastMessage().contains(u"m120011.rtf"_s));
        QCOMPARE(f.app.db().countRows(f.subject.table()), 0);
        QCOMPARE(f.box(u"RichTextBox1"_s)->text(), u"s"_s);
        QCOMPARE(f.text(u"Text1"_s), u"001"_s);
    }

    // Opens the add screen through the main menu's mmadd action with the first subject selected.
    // Command2 then closes it: the screen is gone from the host entirely (find gives null) and
    // Form15 is shown.
    void mainMenuOpensTheAddScreenAndItLeavesToLogin() {
        AddFixture f;
        f.app.state.level_names[0] = u"ม.1"_s;
        Screen* menu = f.app.show(u"Form12"_s);
        auto* subjects = f.app.control<QListWidget>(u"Form12"_s, u"List1"_s);
        QVERIFY(subjects);
        subjects->setCurrentRow(0);
        QAction* add = menu->findChild<QAction*>(u"mmadd"_s);
        QVERIFY(add);
        QCOMPARE(add->text(), u"เพิ่มข้อสอบ"_s);
        add->trigger();
        AppFixture::settle();
        QVERIFY(f.app.host->isVisible(kForm));
        QCOMPARE(f.app.control<QLineEdit>(kForm, u"Text1"_s)->text(), u"001"_s);
        f.app.control<QPushButton>(kForm, u"Command2"_s)->click();
        AppFixture::settle();
        QVERIFY(!f.app.host->find(kForm));
        QVERIFY(f.app.host->isVisible(u"Form15"_s));
    }

    void screenshotWithThaiAndMathematics() {
        AddFixture f;
        QVERIFY(f.open());
        f.screen->resize(1100, 820);
        f.type(u"Text1"_s, u"007"_s);
        f.fill({u"ถ้า f(x) = x² − 4x + 3 แล้ว ∫₀¹ f(x) dx มีค่าเท่าใด และ √(b² − 4ac) ≥ 0 เมื่อใด"_s, u"⅓ + π"_s, u"4/3"_s,
                u"α + β ≤ γ"_s, u"∞"_s, u"ไม่มีข้อใดถูก"_s},
               2);
        RichTextBox* stem = f.box(u"RichTextBox1"_s);
        stem->setSelStart(0);
        stem->setSelLength(3);
        stem->setSelBold(true);
        stem->setSelColor(Qt::darkBlue);
        stem->setSelStart(stem->toPlainText().size());
        f.type(u"Text20"_s, u"0.45"_s);
        f.type(u"Text21"_s, u"0.62"_s);
        f.type(u"Text24"_s, u"หาปริพันธ์จำกัดเขตของพหุนาม"_s);
        test::saveScreenshot(f.screen, u"add_item_screen"_s);
        QVERIFY(QFile::exists(QStringLiteral(VELLOQ_BINARY_DIR) + u"/screenshots/add_item_screen.png"_s));
        // What the teacher sees there: the Thai stem with its symbols drawn, the picked answer, the numbers typed.
        QVERIFY(stem->text().startsWith(u"ถ้า f(x) = x² − 4x + 3"_s));
        QVERIFY(f.control<QRadioButton>(u"Option2"_s)->isChecked());
        // RichTextBox6 shows the picked choice's text: pick 2 gives "4/3", the second choice.
        QCOMPARE(f.box(u"RichTextBox6"_s)->text(), u"4/3"_s);
        QCOMPARE(f.text(u"Text1"_s), u"007"_s);
        QCOMPARE(f.text(u"Text21"_s), u"0.62"_s);
        // More than 20 non-background pixels per box shows the Thai text and symbols were actually
        // drawn.
        for (const QString& b : {u"RichTextBox1"_s, u"RichTextBox3"_s, u"RichTextBox6"_s, u"RichTextBox7"_s})
            QVERIFY2(test::inkPixels(f.box(b)) > 20, qPrintable(b));
        QVERIFY(test::inkPixels(f.control<QLabel>(u"Label2"_s)) > 20);  // the heading "รายการเพิ่มข้อสอบ"
        // Once cleared, every viewport pixel has the same colour, which becomes the background.
        // The count is therefore width × height minus itself, exactly 0.
        f.box(u"RichTextBox5"_s)->clear();
        QCOMPARE(test::inkPixels(f.box(u"RichTextBox5"_s)), 0);  // an empty box draws nothing
    }
};

// QTEST_MAIN creates the application and runs every private slot in turn, feeding each test from
// its _data slot.
QTEST_MAIN(TestAddItemScreen)
#include "tst_add_item_screen.moc"
