// Bringing an old bank over from the program: the login screen's installation menu with the scripted dialogs, and
// the imported bank at work (an item on the edit screen, the stored exam taken by an examinee, the result listed by
// the results browser).
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

#include "app_fixture.h"
#include "bank/legacy_import.h"
#include "bank/passwords.h"
#include "delivery/exam_session.h"
#include "legacy_fixture.h"
#include "login/legacy_import_dialog.h"
#include "richtext/rich_text_box.h"
#include "screenshot_check.h"
#include "store/database.h"
#include "ui/screen_names.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AppFixture;

namespace {

int rowCount(AppFixture& app, const QString& table) { return app.db().countRows(table); }

void triggerImport(AppFixture& app) {
    auto* action = app.control<QAction>(screens::login, u"mimportlegacy"_s);
    QVERIFY(action);
    QCOMPARE(action->text(), u"นำเข้าคลังข้อสอบเดิม"_s);
    action->trigger();
}

LegacyImportDialog* importWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<LegacyImportDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

}  // namespace

class TestLegacyImportProgram : public QObject {
    Q_OBJECT

  private:
    QString m_mdb;
    QTemporaryDir m_old;

    QString oldContent() const { return m_old.filePath(u"emathpic"_s); }

  private slots:
    void initTestCase() {
        m_mdb = test::legacyFixtureFile(QStringLiteral(VELLOQ_SOURCE_DIR));
        test::writeLegacyContent(oldContent(), u"Lanterns"_s, {u"m120022.rtf"_s});
    }

    void menuItemImportsAndShowsTheReport() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        AppFixture app;
        app.show(screens::login);
        // A wrong controller password stops the command before anything is asked.
        app.dialogs.answerPassword(u"student"_s);
        triggerImport(app);
        QCOMPARE(app.dialogs.lastMessage(), u"ป้อนPASSWORDไม่ถูกต้องกรุณาป้อนใหม่"_s);
        QCOMPARE(rowCount(app, u"book"_s), 0);

        app.dialogs.answerPassword(u"teacher"_s);
        app.dialogs.answerOpenFile(m_mdb);
        app.dialogs.answerFolder(oldContent());
        triggerImport(app);
        QVERIFY2(app.dialogs.failures().isEmpty(), qPrintable(app.dialogs.failures().join(u"|"_s)));
        QCOMPARE(app.dialogs.lastMessage(), u"นำเข้าคลังข้อสอบเดิมเรียบร้อยแล้ว"_s);
        // The folder chooser opened on the content folder beside the old store file.
        const auto folderChooser = std::find_if(app.dialogs.shown().begin(), app.dialogs.shown().end(),
                                                [](const auto& d) { return d.kind == test::ScriptedDialogs::Kind::Folder; });
        QVERIFY(folderChooser != app.dialogs.shown().end());
        QCOMPARE(folderChooser->initial, QFileInfo(m_mdb).absolutePath() + u"/emathpic"_s);
        QCOMPARE(rowCount(app, u"book"_s), 2);
        QCOMPARE(rowCount(app, u"answer"_s), 5);

        LegacyImportDialog* window = importWindow();
        QVERIFY(window);
        auto* report = window->findChild<QPlainTextEdit*>(u"Text1"_s);
        QVERIFY(report && report->isVisible());
        QVERIFY(report->toPlainText().contains(u"answer: 5 / 5"_s));
        QVERIFY(report->toPlainText().contains(u"วิชาที่ 12 ข้อ 002: ไม่พบแฟ้ม m120022.rtf"_s));
        QVERIFY(report->toPlainText().contains(u"คัดลอกแฟ้มเนื้อหาข้อสอบ 39 แฟ้ม"_s));
        QCOMPARE(window->findChild<QLabel*>(u"Label1"_s)->text(), u"นำเข้าคลังข้อสอบเดิมเรียบร้อยแล้ว"_s);
        QVERIFY(window->findChild<QPushButton*>(u"Command1"_s)->isEnabled());
        test::saveScreenshot(window, u"legacy_import"_s);
        QVERIFY(test::inkPixels(report) > 200);
        QVERIFY(test::inkPixels(window->findChild<QLabel*>(u"Label1"_s)) > 20);
        window->close();

        // Now the bank holds data: the question names it, and "cancel" changes nothing. The controller password is
        // the imported one.
        app.dialogs.answerPassword(u"teacher1"_s);
        app.dialogs.answerOpenFile(m_mdb);
        app.dialogs.answerFolder(oldContent());
        app.dialogs.answerQuestion(false);
        triggerImport(app);
        const auto& shown = app.dialogs.shown();
        QCOMPARE(shown.back().kind, test::ScriptedDialogs::Kind::Question);
        QVERIFY2(shown.back().text.contains(u"วิชา 2 วิชา, ข้อสอบ 8 ข้อ"_s), qPrintable(shown.back().text));
        QVERIFY(shown.back().text.contains(u"ผลสอบ 1 รายการ"_s));
        QVERIFY(!importWindow());
        QCOMPARE(rowCount(app, u"book"_s), 2);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    void importedBankWorksEndToEnd() {
        if (m_mdb.isEmpty()) QSKIP("book5-legacy.mdb is not in shared/fixtures beside the checkout");
        AppFixture app;
        LegacyImportOptions options;
        Result<LegacyImportReport> report = importLegacyBank(app.bank, m_mdb, oldContent(), options);
        QVERIFY2(report.isOk(), qPrintable(report.message()));
        // The old item-analysis files name Windows paths; this run writes none.
        QVERIFY(Passwords(app.bank).clearAnalysisFiles().isOk());

        // An imported item on the edit screen: its stem and choices, read through the stored Windows paths.
        app.state.subject_no = 1;
        app.state.subject_code = u"ค21101"_s;
        app.state.choice_count = u"5"_s;
        app.show(screens::editItem);
        QCOMPARE(app.control<QLineEdit>(screens::editItem, u"Text1"_s)->text(), u"001"_s);
        const QStringList boxes{u"RichTextBox1"_s, u"RichTextBox2"_s, u"RichTextBox3"_s,
                                u"RichTextBox4"_s, u"RichTextBox5"_s, u"RichTextBox7"_s};
        QStringList texts;
        for (const QString& b : boxes) texts << app.control<RichTextBox>(screens::editItem, b)->text().trimmed();
        QVERIFY2(texts.contains(test::legacyStemWords(1, u"001"_s)), qPrintable(texts.join(u'|')));
        for (int k = 1; k <= 5; ++k)
            QVERIFY2(texts.contains(test::legacyChoiceWords(1, u"001"_s, k)), qPrintable(texts.join(u'|')));
        app.host->unload(screens::editItem);

        // The examinee logs in with the imported password and takes the stored exam.
        app.show(screens::login);
        auto* code = app.control<QLineEdit>(screens::login, u"Text1"_s);
        code->setText(u"10001"_s);
        QTest::keyClick(code, Qt::Key_Return);
        auto* password = app.control<QLineEdit>(screens::login, u"Text6"_s);
        password->setText(u"student1"_s);
        QTest::keyClick(password, Qt::Key_Return);
        QVERIFY(!app.state.user_role);
        QCOMPARE(app.state.student_name, u"สมชาย ใจดี"_s);
        QCOMPARE(app.state.exam_item_count, 5);
        QCOMPARE(app.state.exam_minutes, u"30"_s);
        // What the main menu and the exam settings set for the subject of the stored exam.
        app.state.subject_no = 1;
        app.state.subject_code = app.state.exam_subject_code = u"ค21101"_s;
        app.state.choice_count = u"5"_s;
        app.state.shuffle_choices = 0;
        {
            ExamSession session(app.ctx);
            Status opened = session.open();
            QVERIFY2(opened.isOk(), qPrintable(opened.message()));
            session.start();
            // Exam order 003, 001, 005, 002, 004; their correct choices 5, 3, 4, 1, 2. Position 5 is answered wrongly.
            const QStringList answers{u"5"_s, u"3"_s, u"4"_s, u"1"_s, u"1"_s};
            for (int p = 1; p <= 5; ++p) QVERIFY(session.setAnswer(p, answers[p - 1]).isOk());
            session.scoreChoices();
            QCOMPARE(app.state.correct_count, 4);
            QVERIFY(session.finish().isOk());
        }
        app.show(screens::results);
        QCOMPARE(rowCount(app, u"class1"_s), 2);

        // The controller's results browser lists the imported attempt and the new one.
        app.state.user_role = true;
        app.show(screens::resultsBrowser);
        auto* grid = app.control<QTableWidget>(screens::resultsBrowser, u"MSFlexGrid1"_s);
        QVERIFY(grid);
        QStringList attempts;
        for (int r = 1; r < grid->rowCount(); ++r)
            attempts << grid->item(r, 0)->text() + u"/"_s + grid->item(r, 5)->text() + u"/"_s +
                            grid->item(r, 6)->text() + u"/"_s + grid->item(r, 8)->text();
        QCOMPARE(attempts, (QStringList{u"10001/ค21101/4/1"_s, u"10001/ค21101/4/2"_s}));
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }
};

QTEST_MAIN(TestLegacyImportProgram)
#include "tst_legacy_import_program.moc"
