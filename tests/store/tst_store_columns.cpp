// A store made before a column was added to a table that opening adds: opening adds the column and keeps the rows.
// The same on the store file and on the server.

#include <QTest>

#include "store/database.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

class TestStoreColumns : public QObject {
    Q_OBJECT

  private slots:
    void openingAddsTheShownColumnOfTheStoredAnswers() {
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        Database& db = store.db();
        QVERIFY(db.exec(QStringLiteral("DROP TABLE result_answer")).isOk());
        // The table as the earlier version made it, with the row identity every table of the store has.
        QVERIFY(
            db.exec(QStringLiteral("CREATE TABLE result_answer (%1, level INTEGER, std_code TEXT, std_subject TEXT, "
                                   "tota INTEGER, position INTEGER, item_no TEXT, answer_key INTEGER, answer TEXT, "
                                   "correct INTEGER)")
                        .arg(db.identityColumn(QStringLiteral("rowid"))))
                .isOk());
        QVERIFY(db.insertRow(QStringLiteral("result_answer"),
                             {QStringLiteral("level"), QStringLiteral("std_code"), QStringLiteral("item_no"),
                              QStringLiteral("answer")},
                             {0, QStringLiteral("1001"), QStringLiteral("007"), QStringLiteral("3")})
                    .isOk());
        auto before = db.columnNames(QStringLiteral("result_answer"));
        QVERIFY(before.isOk());
        QCOMPARE(before.value().size(), 9);
        auto again =
            Database::open(store.settings().storeFile, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(again.isOk(), qPrintable(again.message()));
        auto columns = again.value()->columnNames(QStringLiteral("result_answer"));
        QVERIFY2(columns.isOk(), qPrintable(columns.message()));
        QCOMPARE(columns.value().last(), QStringLiteral("shown"));
        QCOMPARE(columns.value().size(), 10);
        QVariantList row;
        QVERIFY(again.value()
                    ->query(QStringLiteral("SELECT item_no, answer, shown FROM result_answer"), {},
                            [&](const QVariantList& r) { row = r; })
                    .isOk());
        QCOMPARE(row.value(0).toString(), QStringLiteral("007"));
        QCOMPARE(row.value(1).toString(), QStringLiteral("3"));
        QVERIFY(row.value(2).isNull());
        // The row keeps its identity and is read and written through a record set as before.
        auto rs = again.value()->openTable(QStringLiteral("result_answer"));
        QVERIFY2(rs.isOk(), qPrintable(rs.message()));
        QCOMPARE(rs.value()->recordCount(), 1);
        QVERIFY(rs.value()->rowId() > 0);
        QVERIFY(rs.value()->edit().isOk());
        QVERIFY(rs.value()->setField(QStringLiteral("shown"), QStringLiteral("0,1,2,3,-1")).isOk());
        QVERIFY(rs.value()->update().isOk());
        again.value().reset();
        // A second opening finds nothing to add.
        auto third =
            Database::open(store.settings().storeFile, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(third.isOk(), qPrintable(third.message()));
        QCOMPARE(third.value()->columnNames(QStringLiteral("result_answer")).value().size(), 10);
        QCOMPARE(third.value()->countRows(QStringLiteral("result_answer"),
                                          {equals(QStringLiteral("shown"), QStringLiteral("0,1,2,3,-1"))}),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestStoreColumns)
#include "tst_store_columns.moc"
