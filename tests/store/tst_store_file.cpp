// Creating and opening the store file: the schema of a new store, and the messages for files that cannot be opened.
#include <QCryptographicHash>
#include <QtTest>

#include "platform/password_hash.h"
#include "store/database.h"
#include "store/delivered_passwords.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

namespace {
QByteArray digest(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}
}  // namespace

class TestStoreFile : public QObject {
    Q_OBJECT

private slots:
    void itemTableNaming_data() {
        QTest::addColumn<int>("subject");
        QTest::addColumn<QString>("table");
        QTest::newRow("1") << 1 << QStringLiteral("answer");
        QTest::newRow("2") << 2 << QStringLiteral("answer1");
        QTest::newRow("84") << 84 << QStringLiteral("answer83");
        QTest::newRow("100") << 100 << QStringLiteral("answer99");
        QTest::newRow("219") << 219 << QStringLiteral("answer218");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("220") << 220 << QString();
    }
    void itemTableNaming() {
        QFETCH(int, subject);
        QFETCH(QString, table);
        QCOMPARE(itemTableName(subject), table);
        if (!table.isEmpty()) QCOMPARE(subjectNoOfTable(table), subject);
    }

    void tableNamesThatAreNotItemTables() {
        QCOMPARE(subjectNoOfTable(QStringLiteral("answer0")), 0);
        QCOMPARE(subjectNoOfTable(QStringLiteral("answer219")), 0);
        QCOMPARE(subjectNoOfTable(QStringLiteral("answer01")), 0);
        QCOMPARE(subjectNoOfTable(QStringLiteral("book")), 0);
    }

    void newStoreHasEveryTableInFieldOrder() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        const QStringList tables = store.db().tableNames();
        QCOMPARE(tables.size(), 1 + 219 + 1 + 1 + 1 + 1 + 1 + 6);
        for (int n = 1; n <= kSubjectCount; ++n) QVERIFY(tables.contains(itemTableName(n)));
        for (const TableDef& def : storeTables()) {
            auto rs = store.db().openTable(def.name);
            QVERIFY2(rs.isOk(), qPrintable(def.name));
            QCOMPARE(rs.value()->fieldCount(), static_cast<int>(def.columns.size()));
            for (int i = 0; i < rs.value()->fieldCount(); ++i) QCOMPARE(rs.value()->fieldName(i), def.columns[i].name);
        }
        const TableDef* answer = findTable(QStringLiteral("answer83"));
        QCOMPARE(answer->ordinalOf(QStringLiteral("no1")), 8);
        QCOMPARE(answer->ordinalOf(QStringLiteral("stem")), 9);
        QCOMPARE(answer->ordinalOf(QStringLiteral("correct")), 10);
        QCOMPARE(answer->ordinalOf(QStringLiteral("richt")), 29);
        QCOMPARE(answer->ordinalOf(QStringLiteral("nonum")), 31);
        QCOMPARE(answer->ordinalOf(QStringLiteral("ans4")), 33);
        QCOMPARE(answer->ordinalOf(QStringLiteral("p6")), 36);
        QCOMPARE(answer->ordinalOf(QStringLiteral("ana_detail1")), 37);
        const TableDef* domen = findTable(QStringLiteral("DOMEN"));
        QCOMPARE(domen->ordinalOf(QStringLiteral("TIMEH100")), kExamPositions);
        QCOMPARE(domen->ordinalOf(QStringLiteral("Dsubject")), kExamPositions + 3);
        QCOMPARE(findTable(QStringLiteral("class6"))->ordinalOf(QStringLiteral("tota")), 8);
        QCOMPARE(findTable(QStringLiteral("book"))->ordinalOf(QStringLiteral("tag3")), 5);
    }

    void newStoreHoldsDeliveredPasswordsAsHashes() {
        test::TempStore store;
        auto rs = store.db().openTable(QStringLiteral("password1"));
        QVERIFY(rs.isOk());
        QCOMPARE(rs.value()->recordCount(), 1);
        const QString ctl = rs.value()->text(password1::controllerPassword);
        const QString exam = rs.value()->text(password1::examineePassword);
        QVERIFY(ctl != deliveredControllerPassword());
        QVERIFY(verifyPassword(deliveredControllerPassword(), ctl));
        QVERIFY(verifyPassword(deliveredExamineePassword(), exam));
        QVERIFY(!verifyPassword(deliveredExamineePassword(), ctl));
        QCOMPARE(rs.value()->fieldName(1), QStringLiteral("access"));
        QCOMPARE(rs.value()->fieldName(0), QStringLiteral("PASS"));
        QCOMPARE(rs.value()->text(password1::accessSwitch), QStringLiteral("PASS"));
        QVERIFY(!rs.value()->field(password1::keyFile).isValid());
    }

    void reopenWithPassword() {
        test::TempStore store;
        store.addSubject(3, QStringLiteral("ค21101"), QStringLiteral("ม.1"));
        const QString path = store.settings().storeFile;
        auto again = Database::open(path, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(again.isOk(), qPrintable(again.message()));
        QCOMPARE(again.value()->countRows(QStringLiteral("book")), 1);
    }

    void badFilesGiveTheirMessageAndStayUnchanged_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("message");
        QTest::newRow("wrong password") << QStringLiteral("password") << storemsg::wrongPassword(QStringLiteral("%1"));
        QTest::newRow("empty file") << QStringLiteral("empty") << storemsg::damagedFile(QStringLiteral("%1"));
        QTest::newRow("cut short") << QStringLiteral("truncate") << storemsg::damagedFile(QStringLiteral("%1"));
        QTest::newRow("garbage page") << QStringLiteral("garbage") << storemsg::damagedFile(QStringLiteral("%1"));
        QTest::newRow("plain database") << QStringLiteral("plain") << storemsg::notAStore(QStringLiteral("%1"));
        QTest::newRow("missing") << QStringLiteral("missing") << storemsg::missingFile(QStringLiteral("%1"));
    }
    void badFilesGiveTheirMessageAndStayUnchanged() {
        QFETCH(QString, damage);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("book5.db"));
        {
            auto db = Database::create(path, QStringLiteral("wexa738"));
            QVERIFY(db.isOk());
            for (int i = 0; i < 200; ++i)
                QVERIFY(db.value()->insertRow(QStringLiteral("answer"), {QStringLiteral("no1"), QStringLiteral("stem")},
                                              {QString::number(i), QString(300, u'x')}).isOk());
        }
        QFile f(path);
        QString password = QStringLiteral("wexa738");
        if (damage == QLatin1String("password")) {
            password = QStringLiteral("wrong");
        } else if (damage == QLatin1String("empty")) {
            QVERIFY(f.resize(0));
        } else if (damage == QLatin1String("truncate")) {
            QVERIFY(f.resize(f.size() - 700));
        } else if (damage == QLatin1String("garbage")) {
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.size() > 8 * 1024);
            f.seek(5 * 1024);
            f.write(QByteArray(1024, 'z'));
            f.close();
        } else if (damage == QLatin1String("plain")) {
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray("SQLite format 3\0", 16) + QByteArray(4080, '\0'));
            f.close();
        } else if (damage == QLatin1String("missing")) {
            QVERIFY(f.remove());
        }
        const QByteArray before = digest(path);
        auto opened = Database::open(path, password, Database::OpenMode::Existing);
        QVERIFY(!opened.isOk());
        QCOMPARE(opened.message(), message.arg(path));
        QCOMPARE(digest(path), before);
        QCOMPARE(QFileInfo::exists(path), damage != QLatin1String("missing"));
    }
};

QTEST_GUILESS_MAIN(TestStoreFile)
#include "tst_store_file.moc"
