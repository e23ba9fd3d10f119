// The journal of answers a station keeps beside a bank on a server: what it gives back after answers, changes and
// answers taken back, after a crash that cut its last line short, and for another run under the same number.
#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "bank/answer_journal.h"

using namespace velloq;

using Writes = QList<QPair<int, QString>>;
using Answers = QMap<int, QString>;

namespace {

JournalRun runOf(qint64 id, const QString& student = QStringLiteral("12345")) {
    return JournalRun{QStringLiteral("postgresql:host=/run/pg port=5432 dbname=lab user=velloq"), id, student,
                      QStringLiteral("ค21101")};
}

QMap<int, QString> answersOf(const AnswerJournal& journal) {
    const auto read = journal.answers();
    if (!read) qFatal("journal not read: %s", qPrintable(read.message()));
    return read.value();
}

}  // namespace

class TestAnswerJournal : public QObject {
    Q_OBJECT

private slots:
    void keepsTheLastAnswerOfEveryPosition_data() {
        QTest::addColumn<Writes>("written");
        QTest::addColumn<Answers>("expected");
        QTest::newRow("marks") << Writes{{1, u"3"_qs}, {2, u"1"_qs}} << Answers{{1, u"3"_qs}, {2, u"1"_qs}};
        QTest::newRow("a mark changed") << Writes{{4, u"2"_qs}, {4, u"5"_qs}} << Answers{{4, u"5"_qs}};
        QTest::newRow("a mark taken back") << Writes{{4, u"2"_qs}, {4, QString()}}
                                           << Answers{{4, QString()}};
        // Typed answers may hold anything a keyboard gives: tabs, line ends, percent signs, Thai.
        QTest::newRow("typed answers") << Writes{{1, u"กรด\tเบส"_qs}, {2, u"50%\n2 บรรทัด"_qs}, {3, u" "_qs}}
                                       << Answers{{1, u"กรด\tเบส"_qs}, {2, u"50%\n2 บรรทัด"_qs}, {3, u" "_qs}};
    }

    void keepsTheLastAnswerOfEveryPosition() {
        QFETCH(Writes, written);
        QFETCH(Answers, expected);
        QTemporaryDir dir;
        const QString folder = AnswerJournal::folderOf(dir.path());
        {
            AnswerJournal journal(folder, runOf(7));
            for (const auto& [position, answer] : written) QVERIFY(journal.record(position, answer));
        }
        // Read by another program (the next start of the station), from the file alone.
        AnswerJournal again(folder, runOf(7));
        QCOMPARE(answersOf(again), expected);
        // Only its owner may read what the examinee answered.
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(again.path()).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
        QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0700u);
    }

    void aLineCutShortByACrashIsLeftOut() {
        QTemporaryDir dir;
        const QString folder = AnswerJournal::folderOf(dir.path());
        QString path;
        {
            AnswerJournal journal(folder, runOf(3));
            QVERIFY(journal.record(1, u"2"_qs));
            QVERIFY(journal.record(2, u"4"_qs));
            path = journal.path();
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        file.write("3\t%E0%B8");  // the write the crash stopped in the middle of a typed answer
        file.close();
        AnswerJournal restarted(folder, runOf(3));
        QCOMPARE(answersOf(restarted), (Answers{{1, u"2"_qs}, {2, u"4"_qs}}));
        // The station goes on writing after the cut line; neither is spoilt by the other.
        QVERIFY(restarted.record(5, u"1"_qs));
        QVERIFY(restarted.record(3, u"ก"_qs));
        QCOMPARE(answersOf(restarted), (Answers{{1, u"2"_qs}, {2, u"4"_qs}, {3, u"ก"_qs}, {5, u"1"_qs}}));
        // Lines that are no answer line at all are left out too.
        QVERIFY(file.open(QIODevice::Append));
        file.write("x\tnot a position\t.\n0\t9\t.\n4\t2\n");
        file.close();
        QCOMPARE(answersOf(restarted).size(), 4);
    }

    void anotherRunUnderTheSameNumberIsNotThisRun_data() {
        QTest::addColumn<JournalRun>("other");
        QTest::newRow("another examinee") << runOf(9, QStringLiteral("99999"));
        JournalRun otherBank = runOf(9);
        otherBank.store = QStringLiteral("postgresql:host=10.0.0.2 port=5432 dbname=other user=velloq");
        QTest::newRow("another bank") << otherBank;
    }

    void anotherRunUnderTheSameNumberIsNotThisRun() {
        QFETCH(JournalRun, other);
        QTemporaryDir dir;
        const QString folder = AnswerJournal::folderOf(dir.path());
        {
            AnswerJournal theirs(folder, other);
            QVERIFY(theirs.record(1, u"5"_qs));
        }
        AnswerJournal mine(folder, runOf(9));
        QVERIFY(answersOf(mine).isEmpty());
        // The first answer of this run starts the journal again: the other run's answer is gone from it.
        QVERIFY(mine.record(2, u"3"_qs));
        QCOMPARE(answersOf(mine), (Answers{{2, u"3"_qs}}));
        QVERIFY(answersOf(AnswerJournal(folder, other)).isEmpty());
    }

    void discardRemovesTheFile() {
        QTemporaryDir dir;
        AnswerJournal journal(AnswerJournal::folderOf(dir.path()), runOf(1));
        QVERIFY(journal.answers().value().isEmpty());  // no journal yet: nothing, no failure
        QVERIFY(journal.record(1, u"1"_qs));
        QVERIFY(QFile::exists(journal.path()));
        journal.discard();
        QVERIFY(!QFile::exists(journal.path()));
        QVERIFY(journal.answers().value().isEmpty());
    }

    void aFolderThatCannotBeMadeIsTold() {
        QTemporaryDir dir;
        QFile blocker(dir.filePath(u"journal"_qs));  // a file where the folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AnswerJournal journal(AnswerJournal::folderOf(dir.path()), runOf(1));
        const Status s = journal.record(1, u"1"_qs);
        QVERIFY(!s);
        QVERIFY2(s.message().startsWith(u"เขียนสำเนาคำตอบในเครื่องนี้"_qs), qPrintable(s.message()));
    }
};


QTEST_GUILESS_MAIN(TestAnswerJournal)
#include "tst_answer_journal.moc"
