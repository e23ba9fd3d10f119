// The stored exam (`DOMEN`): the time limit rule, Null shuffle and subject for fill-in exams, the bounds of the
// record and its all-or-nothing replacement, on a fresh store.
#include <QtTest>

#include "bank/bank.h"
#include "bank/stored_exam.h"
#include "store/database.h"
#include "store/record_set.h"
#include "store/schema.h"
#include "temp_store.h"

using namespace velloq;

namespace {
// Three-digit, zero-padded item numbers from 1 up to count, for example 12 gives "001" … "012";
// count 0 gives an empty list.
QStringList numbers(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i) out << QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
    return out;
}

// A choice exam of count items lasting 1 hour 30 minutes, with shuffle 1 and the given subject
// code, so each test starts from a record with every value present.
StoredExam choiceExam(int count, const QString& subject) {
    StoredExam e;
    e.items = numbers(count);
    e.hours = QStringLiteral("1");
    e.minutes = QStringLiteral("30");
    e.shuffle = 1;
    e.subjectCode = subject;
    return e;
}
}  // namespace

class TestStoredExam : public QObject {
    Q_OBJECT

private slots:
    void examTime_data() {
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("storedHours");    // when accepted
        // This column has two uses: on accepted rows it is the stored minutes text, and on refused
        // rows it is a fragment that the refusal message must contain.
        QTest::addColumn<QString>("storedMinutes");  // when accepted; else a part of the message
        QTest::newRow("1 h 30 min") << "1" << "30" << true << "1" << "30";
        QTest::newRow("0 h 1 min") << "0" << "1" << true << "0" << "1";
        QTest::newRow("12 h 59 min") << "12" << "59" << true << "12" << "59";
        QTest::newRow("2 h 0 min") << "2" << "0" << true << "2" << "0";
        // Blanks are trimmed and the leading zero is dropped before the text is stored, so " 05 "
        // is stored as "5".
        QTest::newRow("blanks and a leading zero") << "0" << " 05 " << true << "0" << "5";
        // Thai digits are accepted and stored as ASCII digits, so the stored text compares equal
        // to the "30" of the first row.
        QTest::newRow("Thai digits") << "1" << QStringLiteral("๓๐") << true << "1" << "30";
        QTest::newRow("letters") << "1" << "abc" << false << "" << QStringLiteral("0 ถึง 59");
        QTest::newRow("75 minutes") << "1" << "75" << false << "" << QStringLiteral("\"75\"");
        QTest::newRow("negative") << "1" << "-1" << false << "" << QStringLiteral("0 ถึง 59");
        QTest::newRow("fraction") << "1" << "1.5" << false << "" << QStringLiteral("0 ถึง 59");
        QTest::newRow("empty") << "1" << "" << false << "" << QStringLiteral("0 ถึง 59");
        QTest::newRow("huge") << "1" << "99999999999" << false << "" << QStringLiteral("0 ถึง 59");
        // Both parts are in range, yet a total of zero time is refused on its own rule, with its
        // own message.
        QTest::newRow("no time at all") << "0" << "0" << false << "" << QStringLiteral("0 ชั่วโมง 0 นาที");
        QTest::newRow("13 hours") << "13" << "0" << false << "" << QStringLiteral("0 ถึง 12");
    }
    void examTime() {
        QFETCH(QString, hours);
        QFETCH(QString, minutes);
        QFETCH(bool, ok);
        QFETCH(QString, storedHours);
        QFETCH(QString, storedMinutes);
        const Result<ExamTime> t = checkExamTime(hours, minutes);
        QCOMPARE(t.isOk(), ok);
        if (ok) {
            QCOMPARE(t->hoursText(), storedHours);
            QCOMPARE(t->minutesText(), storedMinutes);
        } else {
            // Only a fragment of the refusal message is checked, so the wording around it can
            // change without breaking the test.
            QVERIFY2(t.message().contains(storedMinutes), qPrintable(t.message()));
        }
    }

    // A fill-in exam leaves `rand11` and `Dsubject` Null in the store, and reads them back as absent.
    void shuffleAndSubjectMayBeNull() {
        test::TempStore store;
        Bank bank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        StoredExam fill = choiceExam(3, QString());
        // Resetting the optionals makes them absent, which is what write turns into Null columns.
        fill.shuffle.reset();
        fill.subjectCode.reset();
        QVERIFY(StoredExamRecord(bank).write(fill).isOk());
        auto rs = store.db().openTable(QStringLiteral("DOMEN"));
        QVERIFY(rs.isOk());
        // An invalid QVariant from the record set is how a Null column shows up.
        QVERIFY(!rs.value()->field(QStringLiteral("rand11")).isValid());
        QVERIFY(!rs.value()->field(QStringLiteral("Dsubject")).isValid());
        auto back = StoredExamRecord(bank).read();
        QVERIFY(back.isOk());
        QCOMPARE(back->items, numbers(3));
        QVERIFY(!back->shuffle.has_value());
        QVERIFY(!back->subjectCode.has_value());

        // A shuffle of 0 and an empty subject code are values, not Null.
        StoredExam kept = choiceExam(2, QString());
        // Shuffle 0 must stay distinct from Null; in the same way, the empty subject code from
        // choiceExam is kept as a present value.
        kept.shuffle = 0;
        QVERIFY(StoredExamRecord(bank).write(kept).isOk());
        back = StoredExamRecord(bank).read();
        QCOMPARE(back->shuffle, std::optional<int>(0));
        QCOMPARE(back->subjectCode, std::optional<QString>(QString()));
        QCOMPARE(back->hours, QStringLiteral("1"));
        QCOMPARE(back->minutes, QStringLiteral("30"));
    }

    // A store with no DOMEN row still reads successfully, as an exam with no items and both
    // optionals absent.
    void emptyStoreReadsAsNoExam() {
        test::TempStore store;
        Bank bank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        auto exam = StoredExamRecord(bank).read();
        QVERIFY(exam.isOk());
        QVERIFY(exam->items.isEmpty());
        QVERIFY(!exam->shuffle.has_value());
        QVERIFY(!exam->subjectCode.has_value());
    }

    void refusedExamsChangeNothing_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("message");
        QTest::newRow("no items") << 0 << QStringLiteral("ยังไม่ได้เลือกข้อสอบ");
        // The limit is 320 items; one over is refused, and the message gives the number that was
        // chosen.
        QTest::newRow("321 items") << 321 << QStringLiteral("ไม่เกิน 320 ข้อ (เลือกไว้ 321 ข้อ)");
    }
    void refusedExamsChangeNothing() {
        QFETCH(int, count);
        QFETCH(QString, message);
        test::TempStore store;
        Bank bank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        // A 7-item exam is stored first, so the test can prove that the refused write left it
        // exactly as it was.
        QVERIFY(StoredExamRecord(bank).write(choiceExam(7, QStringLiteral("ก"))).isOk());
        const Status s = StoredExamRecord(bank).write(choiceExam(count, QStringLiteral("ข")));
        QVERIFY(!s.isOk());
        QVERIFY2(s.message().contains(message), qPrintable(s.message()));
        auto back = StoredExamRecord(bank).read();
        QCOMPARE(back->items, numbers(7));
        QCOMPARE(back->subjectCode, std::optional<QString>(QStringLiteral("ก")));
    }

    // All 320 positions are used, in order, and replaced whole by the next exam.
    void fullRecordThenReplaced() {
        test::TempStore store;
        Bank bank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        // A full record uses every position; reading it back must give all numbers in order, with
        // none dropped or moved.
        QVERIFY(StoredExamRecord(bank).write(choiceExam(kExamPositions, QStringLiteral("ก"))).isOk());
        auto back = StoredExamRecord(bank).read();
        QCOMPARE(back->items, numbers(kExamPositions));
        QVERIFY(StoredExamRecord(bank).write(choiceExam(4, QStringLiteral("ข"))).isOk());
        // Replacement leaves exactly one row, so the old record is deleted rather than kept beside
        // the new one.
        QCOMPARE(store.db().countRows(QStringLiteral("DOMEN")), 1);
        back = StoredExamRecord(bank).read();
        QCOMPARE(back->items, numbers(4));
        QCOMPARE(back->subjectCode, std::optional<QString>(QStringLiteral("ข")));
    }

    // The new record fails after the old one was deleted: the old exam is still there, whole.
    void failedInsertKeepsThePreviousExam() {
        test::TempStore store;
        Bank bank(store.db(), store.settings().contentFolder(), store.settings().contentKey);
        QVERIFY(StoredExamRecord(bank).write(choiceExam(12, QStringLiteral("ก"))).isOk());
        // Each engine's words for a full disk, raised by a trigger of its own kind.
        if (test::onServer()) {
            // On PostgreSQL, a trigger function raises the server's disk-full error code with its
            // usual message, so the write fails on the insert that follows the delete.
            QVERIFY(
                store.db()
                    .exec(QStringLiteral("CREATE FUNCTION refuse_exam() RETURNS trigger LANGUAGE plpgsql AS "
                                         "'BEGIN RAISE EXCEPTION ''could not extend file: No space left on device'' "
                                         "USING ERRCODE = ''53100''; END'"))
                    .isOk());
            QVERIFY(store.db()
                        .exec(QStringLiteral("CREATE TRIGGER refuse_exam BEFORE INSERT ON \"DOMEN\" FOR EACH ROW "
                                             "EXECUTE FUNCTION refuse_exam()"))
                        .isOk());
        } else {
            // On the store file, a SQLite trigger aborts the insert with the engine's own
            // full-disk message.
            QVERIFY(store.db()
                        .exec(QStringLiteral("CREATE TRIGGER refuse_exam BEFORE INSERT ON DOMEN "
                                             "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END"))
                        .isOk());
        }
        // The write deletes the 12-item record and then fails on the insert; all of this must be
        // undone together.
        const Status s = StoredExamRecord(bank).write(choiceExam(5, QStringLiteral("ข")));
        QVERIFY(!s.isOk());
        // The engine's error is turned into the program's own disk-full message, which must lead
        // the text.
        QVERIFY2(s.message().startsWith(QStringLiteral("บันทึกไม่ได้ ที่ว่างในดิสก์เต็ม")), qPrintable(s.message()));
        // No transaction is left open after the failure, so later writes on this connection are
        // not caught up in a rolled-back transaction.
        QCOMPARE(store.db().transactionDepth(), 0);
        auto back = StoredExamRecord(bank).read();
        QCOMPARE(back->items, numbers(12));
        QCOMPARE(back->subjectCode, std::optional<QString>(QStringLiteral("ก")));
    }
};

QTEST_GUILESS_MAIN(TestStoredExam)
#include "tst_stored_exam.moc"
