// The store's record-set contract on a real encrypted store file, and (in the server run) on a PostgreSQL server.
#include <QtTest>

#include "store/database.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

class TestRecordSet : public QObject {
    Q_OBJECT

private:
    // A fresh store for each test: init() replaces the pointer, which destroys the previous store.
    std::unique_ptr<test::TempStore> m_store;
    Database& db() { return m_store->db(); }
    // A second connection to the same store file, as another station has.
    std::unique_ptr<Database> secondStation() {
        auto other = Database::open(m_store->settings().storeFile, m_store->settings().storePassword,
                                    Database::OpenMode::Existing);
        if (!other) qFatal("%s", qPrintable(other.message()));
        return std::move(other.value());
    }
    // Opens a record set on the main connection, filtered by where and sorted by order when given;
    // with no order the rows come in insertion order.
    std::unique_ptr<RecordSet> open(const QString& table, const Criteria& where = {}, const QStringList& order = {}) {
        auto rs = db().openTable(table, where, order);
        if (!rs) qFatal("%s", qPrintable(rs.message()));
        return std::move(rs.value());
    }
    // Each number becomes an answer row whose nonum is the number mod 3: "001" gives 1, "002" 2,
    // "003" 0 and "004" 1. A failed QVERIFY here returns from this helper only.
    void addItems(const QStringList& numbers) {
        for (const QString& n : numbers)
            QVERIFY(db().insertRow(QStringLiteral("answer"), {QStringLiteral("no1"), QStringLiteral("nonum")},
                                   {n, n.toInt() % 3}).isOk());
    }

private slots:
    void init() {
        m_store = std::make_unique<test::TempStore>();
        QVERIFY2(m_store->isValid(), qPrintable(m_store->error()));
    }

    // With no rows the set is at both ends at once, with no current row: fields read as invalid, a
    // find sets noMatch and edit() is refused.
    void emptySetIsAtBothEnds() {
        auto rs = open(QStringLiteral("answer"));
        QVERIFY(rs->eof());
        QVERIFY(rs->bof());
        QCOMPARE(rs->recordCount(), 0);
        QVERIFY(!rs->field(item::no1).isValid());
        rs->findFirst({equals(QStringLiteral("no1"), QStringLiteral("001"))});
        QVERIFY(rs->noMatch());
        QVERIFY(!rs->edit().isOk());
    }

    // Moving past the last row sets eof but not bof, and moving before the first sets bof but not
    // eof. Positions count from 0, so position 1 is "002".
    void movesAndEnds() {
        addItems({QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")});
        auto rs = open(QStringLiteral("answer"));
        QCOMPARE(rs->recordCount(), 3);
        QVERIFY(!rs->eof());
        QVERIFY(!rs->bof());
        QCOMPARE(rs->text(item::no1), QStringLiteral("001"));
        QCOMPARE(rs->absolutePosition(), 0);
        rs->moveNext();
        rs->moveNext();
        QCOMPARE(rs->text(QStringLiteral("no1")), QStringLiteral("003"));
        rs->moveNext();
        QVERIFY(rs->eof());
        QVERIFY(!rs->bof());
        rs->moveLast();
        QCOMPARE(rs->absolutePosition(), 2);
        rs->moveFirst();
        rs->movePrevious();
        QVERIFY(rs->bof());
        QVERIFY(!rs->eof());
        QVERIFY(rs->setAbsolutePosition(1).isOk());
        QCOMPARE(rs->text(item::no1), QStringLiteral("002"));
    }

    // Without an order the rows come back as inserted; sorting on no1 puts "001" first.
    void tableOrderIsInsertionOrder() {
        addItems({QStringLiteral("003"), QStringLiteral("001"), QStringLiteral("002")});
        auto rs = open(QStringLiteral("answer"));
        QStringList seen;
        for (; !rs->eof(); rs->moveNext()) seen << rs->text(item::no1);
        QCOMPARE(seen, (QStringList{QStringLiteral("003"), QStringLiteral("001"), QStringLiteral("002")}));
        auto sorted = open(QStringLiteral("answer"), {}, {QStringLiteral("no1")});
        QCOMPARE(sorted->text(item::no1), QStringLiteral("001"));
    }

    // nonum is 1 for "001" and "004" only, so findFirst lands on "001" and findNext on "004". A
    // further findNext fails and keeps "004", and findPrevious from there returns to "001". No row
    // sets richt, so notNull on it never matches.
    void findsWithNoMatchFlag() {
        addItems({QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("004")});
        auto rs = open(QStringLiteral("answer"));
        const Criteria byObjective{equals(QStringLiteral("nonum"), 1)};
        rs->findFirst(byObjective);
        QVERIFY(!rs->noMatch());
        QCOMPARE(rs->text(item::no1), QStringLiteral("001"));
        rs->findNext(byObjective);
        QVERIFY(!rs->noMatch());
        QCOMPARE(rs->text(item::no1), QStringLiteral("004"));
        rs->findNext(byObjective);
        QVERIFY(rs->noMatch());
        QCOMPARE(rs->text(item::no1), QStringLiteral("004"));  // a failed find leaves the row
        rs->findPrevious(byObjective);
        QCOMPARE(rs->text(item::no1), QStringLiteral("001"));
        rs->findFirst({equals(QStringLiteral("no1"), QStringLiteral("009"))});
        QVERIFY(rs->noMatch());
        rs->findFirst({notNull(QStringLiteral("richt"))});
        QVERIFY(rs->noMatch());
    }

    // An empty text is stored as a value, not as null: stem reads as a valid variant with empty
    // text. richt, never set, stays invalid and notNull does not match it.
    void nullIsDistinctFromEmptyText() {
        auto rs = open(QStringLiteral("answer"));
        QVERIFY(rs->addNew().isOk());
        QVERIFY(rs->setField(item::no1, QStringLiteral("001")).isOk());
        QVERIFY(rs->setField(item::stem, QString(QLatin1String(""))).isOk());
        QVERIFY(rs->update().isOk());
        auto again = open(QStringLiteral("answer"));
        QVERIFY(again->field(item::stem).isValid());
        QCOMPARE(again->text(item::stem), QString());
        QVERIFY(!again->field(item::richt).isValid());
        again->findFirst({notNull(QStringLiteral("stem"))});
        QVERIFY(!again->noMatch());
        again->findFirst({notNull(QStringLiteral("richt"))});
        QVERIFY(again->noMatch());
    }

    void valuesAreBoundNeverSql_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("quote") << QStringLiteral("O'Brien");
        QTest::newRow("sql") << QStringLiteral("x' OR '1'='1");
        QTest::newRow("thai") << QStringLiteral("นางสาวสมศรี ใจดี");
        QTest::newRow("double quote") << QStringLiteral("a\"b\";DROP TABLE book;--");
    }
    // Each value is used both as a student code and as a name. It must match only as data: exactly
    // one row is found by it, book still counts zero rows, and the delete removes only that
    // student, leaving "other".
    void valuesAreBoundNeverSql() {
        QFETCH(QString, value);
        m_store->addStudent(QStringLiteral("other"), QStringLiteral("นาย"), QStringLiteral("x"), QStringLiteral("1"),
                            QStringLiteral("ม.1/1"));
        m_store->addStudent(value, QStringLiteral("นาย"), value, QStringLiteral("2"), QStringLiteral("ม.1/1"));
        auto rs = open(QStringLiteral("allstu1"), {equals(QStringLiteral("stud_code"), value)});
        QCOMPARE(rs->recordCount(), 1);
        QCOMPARE(rs->text(allstu1::stud_name), value);
        auto all = open(QStringLiteral("allstu1"));
        all->findFirst({equals(QStringLiteral("stud_name"), value)});
        QVERIFY(!all->noMatch());
        QCOMPARE(all->text(allstu1::stud_code), value);
        QCOMPARE(db().countRows(QStringLiteral("book")), 0);
        QVERIFY(db().deleteRows(QStringLiteral("allstu1"), {equals(QStringLiteral("stud_code"), value)}).isOk());
        QCOMPARE(db().countRows(QStringLiteral("allstu1")), 1);
    }

    // Each kind of field reads back as the same kind of value on both engines: a decimal that is whole reads as an
    // integer, as the store file has always given it.
    void valuesKeepTheirKinds_data() {
        // The type id is compared as well as the value, because variant equality can accept a
        // number of another kind. 1.0 must read as the integer 1, the text "-0.25" in a decimal
        // field as a double, and 5000000000, past 32 bits, as a qlonglong.
        QTest::addColumn<int>("field");
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QVariant>("read");
        QTest::newRow("decimal") << int(item::p1) << QVariant(0.45) << QVariant(0.45);
        QTest::newRow("decimal typed as text") << int(item::pbi1) << QVariant(QStringLiteral("-0.25")) << QVariant(-0.25);
        QTest::newRow("whole decimal") << int(item::p2) << QVariant(1.0) << QVariant(1);
        QTest::newRow("integer") << int(item::pickcount) << QVariant(321) << QVariant(321);
        QTest::newRow("large integer") << int(item::nonum) << QVariant(qlonglong(5000000000)) << QVariant(qlonglong(5000000000));
        QTest::newRow("date") << int(item::lastpick) << QVariant(QDate(2026, 12, 13)) << QVariant(QDate(2026, 12, 13));
        // The add screen keeps a typed analysis date as the teacher typed it, Buddhist year and all.
        QTest::newRow("date typed as text") << int(item::anadate) << QVariant(QStringLiteral("13/12/2569"))
                                            << QVariant(QStringLiteral("13/12/2569"));
        QTest::newRow("thai text") << int(item::objtext) << QVariant(QStringLiteral("บอกความหมายได้ ✓"))
                                   << QVariant(QStringLiteral("บอกความหมายได้ ✓"));
        QTest::newRow("null decimal") << int(item::p3) << QVariant() << QVariant();
    }
    void valuesKeepTheirKinds() {
        QFETCH(int, field);
        QFETCH(QVariant, stored);
        QFETCH(QVariant, read);
        auto rs = open(QStringLiteral("answer"));
        QVERIFY(rs->addNew().isOk());
        QVERIFY(rs->setField(item::no1, QStringLiteral("001")).isOk());
        QVERIFY(rs->setField(field, stored).isOk());
        const Status written = rs->update();
        QVERIFY2(written.isOk(), qPrintable(written.message()));
        auto again = open(QStringLiteral("answer"));
        const QVariant back = again->field(field);
        // A null stored must read back as null; values and kinds are compared only when something
        // was stored.
        QCOMPARE(back.isValid(), read.isValid());
        if (read.isValid()) {
            QCOMPARE(back.typeId(), read.typeId());
            QCOMPARE(back, read);
        }
    }

    // Times of the result tables read back as times.
    void timesReadBack() {
        // The time is inserted directly, not through a record set, and must read back with the
        // QTime type and every second kept.
        QVERIFY(db().insertRow(QStringLiteral("class1"), {QStringLiteral("std_code"), QStringLiteral("std_time")},
                               {QStringLiteral("1001"), QTime(9, 30, 5)})
                    .isOk());
        auto rs = open(QStringLiteral("class1"));
        QCOMPARE(rs->field(results::std_time).typeId(), int(QMetaType::QTime));
        QCOMPARE(rs->field(results::std_time).toTime(), QTime(9, 30, 5));
    }

    // Criteria compare texts ignoring the case of ASCII letters only; texts sort by their bytes (capitals before
    // small letters, Thai after both), whatever the server's language settings.
    void textsCompareAndSortAlike() {
        // Codes sort by bytes: "B2" before "a9" before "b7", and the Thai code last, since its
        // UTF-8 bytes lie above every ASCII byte.
        for (const QString& code : {QStringLiteral("b7"), QStringLiteral("ก1"), QStringLiteral("B2"), QStringLiteral("a9")})
            m_store->addStudent(code, QStringLiteral("นาย"), code, QStringLiteral("1"), QStringLiteral("ม.1/1"));
        auto sorted = open(QStringLiteral("allstu1"), {}, {QStringLiteral("stud_code")});
        QStringList order;
        for (; !sorted->eof(); sorted->moveNext()) order << sorted->text(allstu1::stud_code);
        QCOMPARE(order, (QStringList{QStringLiteral("B2"), QStringLiteral("a9"), QStringLiteral("b7"), QStringLiteral("ก1")}));
        // Equality ignores ASCII case, so "A9" finds "a9" and "b2" finds "B2"; the Thai code
        // matches only itself.
        QCOMPARE(db().countRows(QStringLiteral("allstu1"), {equals(QStringLiteral("stud_code"), QStringLiteral("A9"))}), 1);
        QCOMPARE(db().countRows(QStringLiteral("allstu1"), {equals(QStringLiteral("stud_code"), QStringLiteral("b2"))}), 1);
        QCOMPARE(db().countRows(QStringLiteral("allstu1"), {equals(QStringLiteral("stud_code"), QStringLiteral("ก1"))}), 1);
        QCOMPARE(db().countRows(QStringLiteral("allstu1"), {{QStringLiteral("stud_code"), Compare::Less, QStringLiteral("B3")}}),
                 2);  // B2 and a9; b7 is above b3 ignoring case, and Thai sorts after both
        // A statement adds to a count in the store, Null counting as 0, and finds the highest value.
        QVERIFY(db().insertRow(QStringLiteral("answer"), {QStringLiteral("no1")}, {QStringLiteral("001")}).isOk());
        // pickcount starts null and counts as 0, so adding 2 gives 2. Adding 3 with empty criteria
        // touches every answer row, and there is only one, so the maximum is 5.
        QVERIFY(db().addToField(QStringLiteral("answer"), QStringLiteral("pickcount"), 2,
                                {equals(QStringLiteral("no1"), QStringLiteral("001"))})
                    .isOk());
        QVERIFY(db().addToField(QStringLiteral("answer"), QStringLiteral("pickcount"), 3, {}).isOk());
        QCOMPARE(db().maxOf(QStringLiteral("answer"), QStringLiteral("pickcount")).value(), QVariant(5));
        // With no matching row the maximum is an invalid variant, not 0.
        QVERIFY(!db().maxOf(QStringLiteral("answer"), QStringLiteral("pickcount"),
                            {equals(QStringLiteral("no1"), QStringLiteral("002"))})
                     .value()
                     .isValid());
        // "A9" matches the stored "a9" ignoring case; changes() reports the one row updated.
        QVERIFY(db().updateRows(QStringLiteral("allstu1"), {QStringLiteral("stud_room")}, {QStringLiteral("ม.2/1")},
                                {equals(QStringLiteral("stud_code"), QStringLiteral("A9"))})
                    .isOk());
        QCOMPARE(db().changes(), 1);
    }

    void editAddDeleteRoundTrip() {
        addItems({QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003")});
        auto rs = open(QStringLiteral("answer"));
        // setField is refused until edit() or addNew() has started a change.
        QVERIFY(!rs->setField(item::stem, QStringLiteral("x")).isOk());  // not editing
        rs->moveNext();
        QVERIFY(rs->edit().isOk());
        QVERIFY(rs->setField(QStringLiteral("objtext"), QStringLiteral("จุดประสงค์")).isOk());
        QVERIFY(rs->setField(item::anadate, QDate(2026, 12, 13)).isOk());
        // p1 is given as text and stored as a decimal, as the read-back at the end shows.
        QVERIFY(rs->setField(item::p1, QStringLiteral("0.45")).isOk());
        QVERIFY(rs->update().isOk());
        QVERIFY(rs->addNew().isOk());
        QVERIFY(rs->setField(item::no1, QStringLiteral("004")).isOk());
        QVERIFY(rs->update().isOk());
        // After addNew and update the current row is still "002", and the count of 4 includes the
        // new row.
        QCOMPARE(rs->text(item::no1), QStringLiteral("002"));  // add new keeps the current row
        QCOMPARE(rs->recordCount(), 4);
        // Deleting "002" leaves the position where moveNext reaches "003".
        QVERIFY(rs->deleteCurrent().isOk());
        rs->moveNext();
        QCOMPARE(rs->text(item::no1), QStringLiteral("003"));

        auto again = open(QStringLiteral("answer"));
        QStringList seen;
        for (; !again->eof(); again->moveNext()) seen << again->text(item::no1);
        QCOMPARE(seen, (QStringList{QStringLiteral("001"), QStringLiteral("003"), QStringLiteral("004")}));
        again->findFirst({equals(QStringLiteral("objtext"), QStringLiteral("จุดประสงค์"))});
        QVERIFY(again->noMatch());  // that row was deleted
        // A row inserted by the connection directly is not in this snapshot until refresh(); with
        // no order it is last, so moveLast reaches it.
        QVERIFY(db().insertRow(QStringLiteral("answer"), {QStringLiteral("no1"), QStringLiteral("anadate"),
                                                          QStringLiteral("p1")},
                               {QStringLiteral("005"), QDate(2026, 1, 2), QStringLiteral("0.45")}).isOk());
        again->refresh();
        again->moveLast();
        QCOMPARE(again->field(item::anadate).toDate(), QDate(2026, 1, 2));
        QCOMPARE(again->field(item::p1).toDouble(), 0.45);
    }

    // a and b are two record sets on one connection, each with its own snapshot.
    void refreshSeesOtherWritersAndCancelledEditChangesNothing() {
        addItems({QStringLiteral("001")});
        auto a = open(QStringLiteral("answer"));
        auto b = open(QStringLiteral("answer"));
        QVERIFY(a->edit().isOk());
        QVERIFY(a->setField(item::stem, QStringLiteral("new")).isOk());
        // Moving abandons the pending edit, so after a refresh b still reads stem as null.
        a->moveFirst();  // a move drops the pending edit
        QVERIFY(b->refresh().isOk());
        QVERIFY(!b->field(item::stem).isValid());
        QVERIFY(a->edit().isOk());
        QVERIFY(a->setField(item::stem, QStringLiteral("new")).isOk());
        QVERIFY(a->update().isOk());
        // b's snapshot keeps the old null after a's update until b refreshes.
        QVERIFY(!b->field(item::stem).isValid());
        QVERIFY(b->refresh().isOk());
        QCOMPARE(b->text(item::stem), QStringLiteral("new"));
    }

    void distinctValuesAscending() {
        m_store->addLevel(QStringLiteral("ม.2/1"), QStringLiteral("ม.2"));
        m_store->addLevel(QStringLiteral("ม.1/1"), QStringLiteral("ม.1"));
        m_store->addLevel(QStringLiteral("ม.1/2"), QStringLiteral("ม.1"));
        // Three level rows hold two distinct classes, returned in ascending order; a distinct set
        // is read-only, so edit() is refused.
        auto rs = db().openDistinct(QStringLiteral("level1"), QStringLiteral("class"));
        QVERIFY(rs.isOk());
        QCOMPARE(rs.value()->recordCount(), 2);
        QCOMPARE(rs.value()->text(0), QStringLiteral("ม.1"));
        QVERIFY(!rs.value()->edit().isOk());
    }

    void unknownTablesAndFieldsAreErrors() {
        // An unknown table, a table name carrying SQL, an unknown field in the criteria, and a
        // field list and value list of different sizes are all refused. The book table still
        // exists afterwards.
        QVERIFY(!db().openTable(QStringLiteral("answer219")).isOk());
        QVERIFY(!db().openTable(QStringLiteral("book; DROP TABLE book")).isOk());
        QVERIFY(!db().openTable(QStringLiteral("book"), {equals(QStringLiteral("nosuch"), 1)}).isOk());
        QVERIFY(!db().insertRow(QStringLiteral("book"), {QStringLiteral("code")}, {}).isOk());
        QVERIFY(db().tableNames().contains(QStringLiteral("book")));
    }

    // Many rows in few statements: more rows than one statement binds values for, each row's values bound and read
    // back in order; a row of the wrong size is refused.
    void manyRowsAtOnce() {
        const QStringList fields{QStringLiteral("level"), QStringLiteral("std_code"), QStringLiteral("position"),
                                 QStringLiteral("answer")};
        std::vector<QVariantList> rows;
        // 500 rows of 4 fields make 2000 values. The SQL-like code must be stored as text, and
        // answer is null when i is a multiple of 5.
        for (int i = 1; i <= 500; ++i)
            rows.push_back({1, QStringLiteral("ผู้สอบ'); DROP TABLE book; --"), i, i % 5 == 0 ? QVariant() : QVariant(i % 5)});
        QVERIFY(db().insertRows(QStringLiteral("result_answer"), fields, rows).isOk());
        QCOMPARE(db().countRows(QStringLiteral("result_answer")), 500);
        auto rs = db().openTable(QStringLiteral("result_answer"), {}, {QStringLiteral("position")});
        QVERIFY(rs.isOk());
        QCOMPARE(rs.value()->recordCount(), 500);
        // Sorted by position, index 436 holds position 437, and 437 mod 5 gives an answer of 2.
        // Index 499 holds position 500, a multiple of 5, so its answer is null.
        rs.value()->setAbsolutePosition(436);
        QCOMPARE(rs.value()->field(QStringLiteral("position")).toInt(), 437);
        QCOMPARE(rs.value()->field(QStringLiteral("answer")).toInt(), 2);
        QCOMPARE(rs.value()->text(QStringLiteral("std_code")), QStringLiteral("ผู้สอบ'); DROP TABLE book; --"));
        rs.value()->setAbsolutePosition(499);
        QVERIFY(rs.value()->field(QStringLiteral("answer")).isNull());
        QVERIFY(db().tableNames().contains(QStringLiteral("book")));
        // A row of two values for four fields is refused, as is an unknown table.
        QVERIFY(!db().insertRows(QStringLiteral("result_answer"), fields, {{1, QStringLiteral("x")}}).isOk());
        QVERIFY(!db().insertRows(QStringLiteral("answer219"), fields, rows).isOk());
    }

    void transactionsRollBackAndNest() {
        {
            // A Transaction destroyed without commit() rolls back, so the level added inside it is
            // gone.
            Transaction t(db());
            QVERIFY(t.status().isOk());
            m_store->addLevel(QStringLiteral("a"), QStringLiteral("a"));
        }  // not committed
        QCOMPARE(db().countRows(QStringLiteral("level1")), 0);
        {
            Transaction outer(db());
            m_store->addLevel(QStringLiteral("a"), QStringLiteral("a"));
            {
                // The inner transaction ends uncommitted and undoes only "b". The outer keeps "a",
                // and its commit leaves one row and a depth of 0.
                Transaction inner(db());
                m_store->addLevel(QStringLiteral("b"), QStringLiteral("b"));
            }
            QCOMPARE(db().countRows(QStringLiteral("level1")), 1);
            QVERIFY(outer.commit().isOk());
        }
        QCOMPARE(db().countRows(QStringLiteral("level1")), 1);
        QCOMPARE(db().transactionDepth(), 0);
    }

    // Two stations (two connections to one store file) each read item 001 and then change a field of it.
    void twoStationsWriteOneRow_data() {
        QTest::addColumn<QString>("fieldA");
        QTest::addColumn<QString>("fieldB");
        QTest::addColumn<bool>("secondRefused");
        QTest::newRow("different fields: both kept") << QStringLiteral("stem") << QStringLiteral("objtext") << false;
        QTest::newRow("same field: the second refused") << QStringLiteral("stem") << QStringLiteral("stem") << true;
    }
    // b is opened on the second connection. Both snapshots hold row "001" from before a's update,
    // so b's update competes with a change it has not seen.
    void twoStationsWriteOneRow() {
        QFETCH(QString, fieldA);
        QFETCH(QString, fieldB);
        QFETCH(bool, secondRefused);
        addItems({QStringLiteral("001")});
        auto other = secondStation();
        auto a = open(QStringLiteral("answer"));
        auto b = other->openTable(QStringLiteral("answer")).value();
        QVERIFY(a->edit().isOk());
        QVERIFY(a->setField(fieldA, QStringLiteral("from A")).isOk());
        QVERIFY(a->update().isOk());
        QVERIFY(b->edit().isOk());
        QVERIFY(b->setField(fieldB, QStringLiteral("from B")).isOk());
        const Status s = b->update();
        auto stored = open(QStringLiteral("answer"));
        QCOMPARE(stored->text(fieldA), QStringLiteral("from A"));
        if (secondRefused) {
            // On the same field the second update is refused with the changedElsewhere message for
            // that field. After cancelUpdate, b's snapshot still reads the field as null, and the
            // store keeps A's text.
            QVERIFY(!s.isOk());
            QCOMPARE(s.message(), rowmsg::changedElsewhere(fieldB));
            b->cancelUpdate();
            QVERIFY(!b->field(fieldB).isValid());  // nothing is claimed: the snapshot keeps what was read
            QCOMPARE(stored->text(fieldB), QStringLiteral("from A"));
        } else {
            // On different fields both changes are stored.
            QVERIFY2(s.isOk(), qPrintable(s.message()));
            QCOMPARE(stored->text(fieldB), QStringLiteral("from B"));
            // The writer's snapshot shows the row as stored: its own change and the other station's.
            QCOMPARE(b->text(fieldA), QStringLiteral("from A"));
        }
        QCOMPARE(stored->text(item::no1), QStringLiteral("001"));  // fields nobody changed stay
    }

    // A field set to the value it had is not written, so it does not undo another station's change.
    void unchangedFieldsAreNotWritten() {
        // The value a sets for nonum is the 1 it read earlier, so it equals the snapshot and is
        // not written. The 7 from the other station therefore survives, while stem, which did
        // change, is written.
        addItems({QStringLiteral("001")});
        auto other = secondStation();
        auto a = open(QStringLiteral("answer"));
        auto b = other->openTable(QStringLiteral("answer")).value();
        QVERIFY(b->edit().isOk());
        QVERIFY(b->setField(QStringLiteral("nonum"), 7).isOk());
        QVERIFY(b->update().isOk());
        QVERIFY(a->edit().isOk());
        QVERIFY(a->setField(QStringLiteral("nonum"), a->field(QStringLiteral("nonum"))).isOk());
        QVERIFY(a->setField(QStringLiteral("stem"), QStringLiteral("from A")).isOk());
        QVERIFY(a->update().isOk());
        auto stored = open(QStringLiteral("answer"));
        QCOMPARE(stored->field(QStringLiteral("nonum")).toInt(), 7);
        QCOMPARE(stored->text(QStringLiteral("stem")), QStringLiteral("from A"));
    }

    void aRowDeletedElsewhereIsNeitherUpdatedNorDeleted() {
        addItems({QStringLiteral("001"), QStringLiteral("002")});
        auto other = secondStation();
        auto a = open(QStringLiteral("answer"));
        auto b = other->openTable(QStringLiteral("answer")).value();
        // a deletes "001", the first row, on the main connection. b, on the second connection,
        // still holds it in its snapshot.
        QVERIFY(a->deleteCurrent().isOk());
        QVERIFY(b->edit().isOk());
        QVERIFY(b->setField(QStringLiteral("stem"), QStringLiteral("from B")).isOk());
        // Both the update and the delete of the vanished row fail with the deletedElsewhere
        // message. b's snapshot keeps both rows, while the store holds only "002", with stem never
        // written.
        const Status updated = b->update();
        QVERIFY(!updated.isOk());
        QCOMPARE(updated.message(), rowmsg::deletedElsewhere());
        b->cancelUpdate();
        const Status deleted = b->deleteCurrent();
        QVERIFY(!deleted.isOk());
        QCOMPARE(deleted.message(), rowmsg::deletedElsewhere());
        QCOMPARE(b->recordCount(), 2);  // the snapshot claims nothing
        QCOMPARE(b->text(item::no1), QStringLiteral("001"));
        QCOMPARE(db().countRows(QStringLiteral("answer")), 1);
        auto stored = open(QStringLiteral("answer"));
        QCOMPARE(stored->text(item::no1), QStringLiteral("002"));
        QVERIFY(!stored->field(QStringLiteral("stem")).isValid());  // nothing was written back
    }

    void rowIdentityFollowsTheRow() {
        addItems({QStringLiteral("001"), QStringLiteral("002")});
        auto rs = open(QStringLiteral("answer"), {}, {QStringLiteral("no1")});
        rs->moveLast();
        // The current row's id is not 0. Moving to it finds "002" again; an unknown id returns
        // false and keeps the position.
        const qint64 id = rs->rowId();
        QVERIFY(id != 0);
        rs->moveFirst();
        QVERIFY(rs->moveToRowId(id));
        QCOMPARE(rs->text(item::no1), QStringLiteral("002"));
        QVERIFY(!rs->moveToRowId(id + 1000));
        QCOMPARE(rs->text(item::no1), QStringLiteral("002"));  // the position stays
        rs->moveNext();
        // Past the end there is no current row, and rowId() gives 0.
        QCOMPARE(rs->rowId(), 0);  // past the end: no current row
    }
};

QTEST_GUILESS_MAIN(TestRecordSet)
#include "tst_record_set.moc"
