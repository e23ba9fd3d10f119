// Deleting a subject in the subject grid takes its items and their content files with it, all or nothing, after a
// question that names them; a kill at any moment leaves the subject whole or gone.
#include <QAction>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include "app_fixture.h"
#include "bank/bank_change.h"
#include "bank/subject_rules.h"
#include "item_fixture.h"
#include "store/database.h"
#include "store/record_set.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {
// Object name of the subject grid screen.
const QString kSubjects = QStringLiteral("Form30");
const QString kName = QStringLiteral("ค21107");
constexpr int kCode = 7;
// Subject 7's item count; it appears in the question text as 4 and feeds kFilesOfSeven.
constexpr int kItems = 4;

// Gives a three-digit number with leading zeros: 4 becomes "004", the form the item numbers take
// in this bank.
QString number(int i) { return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')); }

// Subject 7 (file mode) with four items, the second with a passage of its own, beside subject 8 with one item.
struct SubjectBank {
    // Declared first so that it is built before the two item fixtures, which take its database and
    // settings in their initializers.
    AppFixture app;
    // Subject 7's items go through an ItemFixture given the store's content folder and key, so
    // their content files land in that folder.
    test::ItemFixture seven{app.db(), app.store.settings().contentFolder(), app.store.settings().contentKey,
                            Subject{kCode, kName, QStringLiteral("O"), QStringLiteral("5")}};
    test::ItemFixture eight{app.db(), app.store.settings().contentFolder(), app.store.settings().contentKey,
                            Subject{8, QStringLiteral("ว21108"), QStringLiteral("O"), QStringLiteral("5")}};

    SubjectBank() {
        app.state.user_role = true;
        app.store.addSubject(kCode, kName, QStringLiteral("ม.1"));
        app.store.addSubject(8, QStringLiteral("ว21108"), QStringLiteral("ม.1"));
        // Only i == 2 gets the passage flag, which gives item 2 one file more than the rest: 4 × 6
        // + 1 = 25 files in all.
        for (int i = 1; i <= kItems; ++i) QVERIFY(seven.add(number(i), QString::number(i), 0, i == 2));
        QVERIFY(eight.add(number(1), QStringLiteral("other")));
    }

    // The content files of subject 7 in the content folder.
    QStringList filesOfSeven() const {
        // Counts only names beginning n7, m7 or mass7. Subject 8 shares the folder, and the tests
        // expect 25 here before a deletion and none after it, while subject 8 keeps its item.
        return QDir(seven.paths.folder())
            .entryList({QStringLiteral("n7*.rtf"), QStringLiteral("m7*.rtf"), QStringLiteral("mass7*.rtf")},
                       QDir::Files);
    }
    bool subjectRowThere() {
        // True only for exactly one book row with code 7.
        return app.db().countRows(QStringLiteral("book"), {equals(QStringLiteral("code"), kCode)}) == 1;
    }
};

// The files one item of subject 7 has: stem and five choices; item 2 also its passage.
constexpr int kFilesOfSeven = kItems * 6 + 1;

// Returns DBGrid1 on Form30, which can be null before the screen is shown; the first test checks
// for that.
QTableView* gridOf(AppFixture& app) { return app.control<QTableView>(kSubjects, QStringLiteral("DBGrid1")); }
}  // namespace

class TestSubjectDeletion : public QObject {
    Q_OBJECT

  private slots:
    void theQuestionNamesTheItems_data() {
        QTest::addColumn<bool>("ok");
        QTest::newRow("cancel keeps everything") << false;
        QTest::newRow("ok deletes the subject, its items and files") << true;
    }
    void theQuestionNamesTheItems() {
        QFETCH(bool, ok);
        SubjectBank bank;
        AppFixture& app = bank.app;
        QCOMPARE(bank.filesOfSeven().size(), kFilesOfSeven);
        app.show(QStringLiteral("Form12"))->findChild<QAction*>(QStringLiteral("msubject"))->trigger();
        QTableView* grid = gridOf(app);
        QVERIFY(grid);
        // Row 0 is subject 7, the first added; column 1 holds the name, as the check on the
        // remaining row after a deletion shows.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        // The answer is scripted before the click because the question is asked inside the click.
        app.dialogs.answerQuestion(ok);
        QTest::mouseClick(app.control<QPushButton>(kSubjects, QStringLiteral("cmdDeleteRow")), Qt::LeftButton);
        QCOMPARE(app.dialogs.shown().at(0).kind, test::ScriptedDialogs::Kind::Question);
        // The question must equal subjectmsg::deleteWithItems for this name, code and count, and
        // it must show the count 4.
        QCOMPARE(app.dialogs.shown().at(0).text, subjectmsg::deleteWithItems(kName, kCode, kItems));
        QVERIFY(app.dialogs.shown().at(0).text.contains(QStringLiteral("มีข้อสอบอยู่ 4 ข้อ")));
        QCOMPARE(app.dialogs.shown().at(0).title, subjectmsg::deleteTitle());
        if (ok) {
            // Only after OK does a confirmation follow, naming the subject and its four items.
            QCOMPARE(app.dialogs.messages(), QStringList{QStringLiteral("ลบวิชา ค21107 พร้อมข้อสอบ 4 ข้อเรียบร้อยแล้ว")});
            QVERIFY(!bank.subjectRowThere());
            QCOMPARE(app.db().countRows(itemTableName(kCode)), 0);
            QCOMPARE(bank.filesOfSeven(), QStringList());
            // The grid is refreshed and one row is left, holding subject 8.
            QCOMPARE(grid->model()->rowCount(), 1);
            QCOMPARE(grid->model()->index(0, 1).data().toString(), QStringLiteral("ว21108"));
        } else {
            QVERIFY(app.dialogs.messages().isEmpty());
            QVERIFY(bank.subjectRowThere());
            // On cancel the items stay in table order 001 to 004 with their texts 1 to 4, and all
            // 25 files stay.
            QCOMPARE(bank.seven.itemsInTableOrder(), (QStringList{QStringLiteral("001=1"), QStringLiteral("002=2"),
                                                                  QStringLiteral("003=3"), QStringLiteral("004=4")}));
            QCOMPARE(bank.filesOfSeven().size(), kFilesOfSeven);
            QCOMPARE(grid->model()->rowCount(), 2);
        }
        // The other subject keeps its item and files either way.
        QCOMPARE(bank.eight.itemsInTableOrder(), QStringList{QStringLiteral("001=other")});
        VELLOQ_VERIFY_DIALOGS(app.dialogs);

        // A new subject given the number starts with no items.
        if (!ok) return;
        app.store.addSubject(kCode, QStringLiteral("ใหม่"), QStringLiteral("ม.1"));
        QCOMPARE(app.db().countRows(itemTableName(kCode)), 0);
    }

    void aSubjectWithoutItemsAsksTheUsualQuestion() {
        AppFixture app;
        app.state.user_role = true;
        app.store.addSubject(3, QStringLiteral("ส21103"), QStringLiteral("ม.1"));
        app.show(QStringLiteral("Form12"))->findChild<QAction*>(QStringLiteral("msubject"))->trigger();
        QTableView* grid = gridOf(app);
        // Column 0 here, and subject 3 is the only row.
        grid->setCurrentIndex(grid->model()->index(0, 0));
        app.dialogs.answerQuestion(true);
        QTest::mouseClick(app.control<QPushButton>(kSubjects, QStringLiteral("cmdDeleteRow")), Qt::LeftButton);
        // With no items there is a single dialog, the grid's usual row question, and no
        // confirmation message.
        QCOMPARE(app.dialogs.shown().size(), size_t(1));
        QVERIFY(app.dialogs.shown().at(0).text.startsWith(QStringLiteral("ต้องการลบแถวที่ 1")));
        QCOMPARE(app.db().countRows(QStringLiteral("book")), 0);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // A child process deletes subject 7 and is killed at a chosen moment; after the next start's recovery the
    // subject, its items and their files are either all there or all gone.
    void aKilledDeletionLeavesAllOrNothing_data() {
        // A step counts work inside a stage. For records, 0 kills before the commit and 1 after
        // it; for sources and targets it is a count of files, where kFilesOfSeven / 2 = 25 / 2 =
        // 12. Only the kill before the commit leaves the subject; from the commit on, the expected
        // outcome is a full deletion.
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("step");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("before the records committed") << "records" << 0 << false;
        QTest::newRow("after the records committed") << "records" << 1 << true;
        QTest::newRow("first file moved aside") << "sources" << 1 << true;
        QTest::newRow("half the files moved aside") << "sources" << kFilesOfSeven / 2 << true;
        QTest::newRow("every file moved aside") << "sources" << kFilesOfSeven << true;
        QTest::newRow("half the files gone") << "targets" << kFilesOfSeven / 2 << true;
    }
    void aKilledDeletionLeavesAllOrNothing() {
        QFETCH(QString, stage);
        QFETCH(int, step);
        QFETCH(bool, deleted);
        SubjectBank bank;
        QProcess child;
        // The child gets the store file and password, the content folder, the code and name, and
        // the stage and step at which it stops.
        child.start(QStringLiteral(VELLOQ_BINARY_DIR "/tests/refdata/subject_delete_child"),
                    {bank.app.store.settings().storeFile, bank.app.store.settings().storePassword,
                     bank.seven.paths.folder(), QString::number(kCode), kName, stage, QString::number(step)});
        // A child that hangs fails the test here after a minute instead of blocking it.
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 3);  // killed where we asked, not finished
        // The store is reopened as an existing file, the way the next start finds it, and recovery
        // runs before any check.
        auto reopened = Database::open(bank.app.store.settings().storeFile, bank.app.store.settings().storePassword,
                                       Database::OpenMode::Existing);
        QVERIFY(reopened.isOk());
        // Recovery is given the same content folder the child worked in and must succeed in every
        // row.
        QVERIFY(recoverBankChanges(*reopened.value(), bank.seven.paths.folder()).isOk());
        Database& db = *reopened.value();
        const bool rowThere = db.countRows(QStringLiteral("book"), {equals(QStringLiteral("code"), kCode)}) == 1;
        QCOMPARE(rowThere, !deleted);
        // A fresh fixture over the reopened database, with subject 7's key and subject, reads the
        // items back.
        test::ItemFixture after(db, bank.seven.paths.folder(), bank.seven.key, bank.seven.subject);
        if (deleted) {
            QCOMPARE(db.countRows(itemTableName(kCode)), 0);
            QCOMPARE(bank.filesOfSeven(), QStringList());
        } else {
            QStringList expected;
            for (int i = 1; i <= kItems; ++i) {
                expected << number(i) + u'=' + QString::number(i);
                // The content is read back through the files with the key, so each part must still
                // yield its text, not just exist.
                QCOMPARE(after.contentOf(number(i)),
                         QStringLiteral("stem of %1|choice 1 of %1|choice 2 of %1|choice 3 of %1|choice 4 of %1|"
                                        "choice 5 of %1")
                             .arg(i));
            }
            QCOMPARE(after.itemsInTableOrder(), expected);
            QCOMPARE(bank.filesOfSeven().size(), kFilesOfSeven);
        }
        // Subject 8 is untouched at every kill point.
        test::ItemFixture other(db, bank.eight.paths.folder(), bank.eight.key, bank.eight.subject);
        QCOMPARE(other.itemsInTableOrder(), QStringList{QStringLiteral("001=other")});
        // No hidden .velloq-* file may remain in the folder after recovery, wherever the child was
        // killed.
        QVERIFY(QDir(bank.seven.paths.folder())
                    .entryList({QStringLiteral(".velloq-*")}, QDir::Files | QDir::Hidden)
                    .isEmpty());
    }
};

QTEST_MAIN(TestSubjectDeletion)
#include "tst_subject_deletion.moc"
