// A store made before a column was added to a table that opening adds: opening adds the column and keeps the rows.

#include <QTest>

#include "store/database.h"
#include "temp_store.h"

using namespace velloq;

class TestStoreColumns : public QObject {
    Q_OBJECT

  private slots:
    void openingAddsTheShownColumnOfTheStoredAnswers() {
        test::TempStore store;
        Database& db = store.db();
        QVERIFY(db.exec(QStringLiteral("DROP TABLE result_answer")).isOk());
        QVERIFY(db.exec(QStringLiteral("CREATE TABLE result_answer (level INTEGER, std_code TEXT, std_subject TEXT, "
                                       "tota INTEGER, position INTEGER, item_no TEXT, answer_key INTEGER, answer TEXT, "
                                       "correct INTEGER)"))
                    .isOk());
        QVERIFY(db.insertRow(QStringLiteral("result_answer"),
                             {QStringLiteral("level"), QStringLiteral("std_code"), QStringLiteral("item_no"),
                              QStringLiteral("answer")},
                             {0, QStringLiteral("1001"), QStringLiteral("007"), QStringLiteral("3")})
                    .isOk());
        auto again =
            Database::open(store.settings().storeFile, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(again.isOk(), qPrintable(again.message()));
        QStringList columns;
        QVERIFY(again.value()
                    ->query(QStringLiteral("PRAGMA table_info(result_answer)"), {},
                            [&](const QVariantList& r) { columns << r.value(1).toString(); })
                    .isOk());
        QCOMPARE(columns.last(), QStringLiteral("shown"));
        QCOMPARE(columns.size(), 10);
        QVariantList row;
        QVERIFY(again.value()
                    ->query(QStringLiteral("SELECT item_no, answer, shown FROM result_answer"), {},
                            [&](const QVariantList& r) { row = r; })
                    .isOk());
        QCOMPARE(row.value(0).toString(), QStringLiteral("007"));
        QCOMPARE(row.value(1).toString(), QStringLiteral("3"));
        QVERIFY(row.value(2).isNull());
        again.value().reset();
        // A second opening finds nothing to add.
        auto third =
            Database::open(store.settings().storeFile, store.settings().storePassword, Database::OpenMode::Existing);
        QVERIFY2(third.isOk(), qPrintable(third.message()));
    }
};

QTEST_GUILESS_MAIN(TestStoreColumns)
#include "tst_store_columns.moc"
