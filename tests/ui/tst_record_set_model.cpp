// The grid model over a record set on its own, in a table view: typed values against the kinds of their fields,
// a row refused by the store, Nulls, new rows and deletions.
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "ui/record_set_model.h"
#include "grid_driver.h"
#include "store/database.h"
#include "store/record_set.h"
#include "temp_store.h"

using namespace velloq;

namespace {
// The model is declared before the view, so the view is destroyed first and never outlives the
// model it shows.
struct Grid {
    RecordSetModel model;
    QTableView view;

    Grid(Database& db, const QString& table, const QStringList& fields) {
        auto rs = db.openTable(table);
        // When the table cannot be opened, the model gets no record set. An empty field list is
        // passed by some tests.
        if (rs) model.setRecordSet(std::move(rs.value()), fields);
        view.setModel(&model);
        model.followView(&view);
        view.show();
    }
};

// Texts written in the source (UTF-8), for tables of cases.
QStringList utf8(std::initializer_list<const char*> texts) {
    QStringList out;
    for (const char* t : texts) out << QString::fromUtf8(t);
    return out;
}

// A fresh record set reads the value from the store rather than from the grid. A missing row
// yields the text "<no row>", which matches no expected value.
QVariant storedField(Database& db, const QString& table, const QString& field, int row = 0) {
    auto rs = db.openTable(table);
    if (!rs || rs.value()->recordCount() <= row) return QStringLiteral("<no row>");
    rs.value()->setAbsolutePosition(row);
    return rs.value()->field(field);
}
}  // namespace

class TestRecordSetModel : public QObject {
    Q_OBJECT

private slots:
    void typedValuesMustFitTheirFields_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // An invalid stored value means either the edit is refused or the field becomes Null. The
        // message column tells these apart.
        QTest::addColumn<QVariant>("stored");  // invalid: refused, the field keeps its value
        QTest::addColumn<QString>("message");
        QTest::newRow("whole number") << "pickcount" << "7" << QVariant(7) << "";
        QTest::newRow("whole number with blanks") << "pickcount" << " 12 " << QVariant(12) << "";
        QTest::newRow("not a whole number")
            << "pickcount"
            << "7.5" << QVariant()
            << gridmsg::notAWholeNumber(QStringLiteral("จำนวนครั้งที่ถูกเลือก"), QStringLiteral("7.5"));
        QTest::newRow("decimal") << "p1" << "0.45" << QVariant(0.45) << "";
        QTest::newRow("not a number") << "p1"
                                      << "0.4x" << QVariant()
                                      << gridmsg::notANumber(QStringLiteral("ค่าความยาก"), QStringLiteral("0.4x"));
        QTest::newRow("date") << "lastpick" << "2024-05-31" << QVariant(QDate(2024, 5, 31)) << "";
        QTest::newRow("date day first") << "lastpick" << "1/2/2024" << QVariant(QDate(2024, 2, 1)) << "";
        // The message "date" stands for a check that the rejection text contains the Thai date
        // wording, not an exact match.
        QTest::newRow("not a date") << "lastpick" << "เมื่อวาน" << QVariant() << "date";
        QTest::newRow("text as typed") << "objtext" << " 'อ่าน' \"เขียน\" " << QVariant(QStringLiteral(" 'อ่าน' \"เขียน\" "))
                                       << "";
        QTest::newRow("emptied text is Null") << "objtext" << "" << QVariant() << "";
    }
    void typedValuesMustFitTheirFields() {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QVariant, stored);
        QFETCH(QString, message);
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        Database& db = store.db();
        // The single row starts with known values (3, 0.5, 2020-01-01, "-"), so a refused edit
        // shows up as the field keeping its old value.
        QVERIFY(db.insertRow(QStringLiteral("answer"),
                             {QStringLiteral("no1"), QStringLiteral("pickcount"), QStringLiteral("p1"),
                              QStringLiteral("lastpick"), QStringLiteral("objtext")},
                             {QStringLiteral("001"), 3, 0.5, QDate(2020, 1, 1), QStringLiteral("-")})
                    .isOk());
        // The value is read before the grid opens, for comparison after a refusal.
        const QVariant before = storedField(db, QStringLiteral("answer"), field);
        Grid grid(db, QStringLiteral("answer"),
                  {QStringLiteral("no1"), QStringLiteral("pickcount"), QStringLiteral("p1"), QStringLiteral("lastpick"),
                   QStringLiteral("objtext")});
        QSignalSpy rejected(&grid.model, &RecordSetModel::rowRejected);
        const int column = grid.model.columnOfField(field);
        const QString shownBefore = grid.model.index(0, column).data().toString();
        test::typeInCell(&grid.view, 0, column, typed);
        // Typing leaves row 0 pending. Leaving the row submits or rejects it, and either way
        // nothing is pending afterwards.
        QCOMPARE(grid.model.pendingRow(), 0);
        test::leaveRow(&grid.view);
        QCOMPARE(grid.model.pendingRow(), -1);
        const QVariant after = storedField(db, QStringLiteral("answer"), field);
        if (message.isEmpty()) {
            QCOMPARE(rejected.count(), 0);
            // An emptied text is stored as Null, so both values are invalid and only their
            // validity is compared.
            QCOMPARE(after.isValid(), stored.isValid());
            if (stored.isValid()) QCOMPARE(after, stored);
        } else {
            QCOMPARE(rejected.count(), 1);
            // The rejection message is the signal's second argument.
            const QString said = rejected.at(0).at(1).toString();
            if (message == QLatin1String("date"))
                QVERIFY2(said.contains(QStringLiteral("ต้องเป็นวันที่")), qPrintable(said));
            else
                QCOMPARE(said, message);
            // A refused edit changes neither the stored value nor the text the grid shows.
            QCOMPARE(after, before);
            QCOMPARE(grid.model.index(0, column).data().toString(), shownBefore);
        }
    }

    void aRowTheStoreRefusesIsPutBack() {
        test::TempStore store;
        Database& db = store.db();
        QVERIFY(db.insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}, {QStringLiteral("เดิม")}).isOk());
        // The temporary trigger aborts every update on Osubject with its own message, which the
        // rejection must pass on.
        QVERIFY(db.exec(QStringLiteral("CREATE TEMP TRIGGER refuse BEFORE UPDATE ON Osubject "
                                       "BEGIN SELECT RAISE(ABORT, 'เขียนไม่ได้'); END"))
                    .isOk());
        Grid grid(db, QStringLiteral("Osubject"), {});
        QSignalSpy rejected(&grid.model, &RecordSetModel::rowRejected);
        test::typeInCell(&grid.view, 0, 0, QStringLiteral("ใหม่"));
        // Until the row is left, the grid shows the typed text, not the stored one.
        QCOMPARE(grid.model.index(0, 0).data().toString(), QStringLiteral("ใหม่"));
        // Clearing the current index leaves the row, which is what triggers the submit here.
        grid.view.setCurrentIndex(QModelIndex());  // the caret leaves the grid
        QCOMPARE(rejected.count(), 1);
        QVERIFY(rejected.at(0).at(1).toString().contains(QStringLiteral("เขียนไม่ได้")));
        QVERIFY(rejected.at(0).at(1).toString().contains(QStringLiteral("แถวนี้ยังคงเป็นเหมือนเดิม")));
        // After the refusal the grid shows the stored value again.
        QCOMPARE(grid.model.index(0, 0).data().toString(), QStringLiteral("เดิม"));
        QCOMPARE(storedField(db, QStringLiteral("Osubject"), QStringLiteral("subject_obj")).toString(),
                 QStringLiteral("เดิม"));
    }

    void newRowsAndDeletions() {
        test::TempStore store;
        Database& db = store.db();
        for (const char* name : {"หนึ่ง", "สอง"})
            QVERIFY(db.insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}, {QString::fromUtf8(name)})
                        .isOk());
        Grid grid(db, QStringLiteral("Osubject"), {});
        // appendRow returns the new row's index, which is 2 after two stored rows. The pending new
        // row is headed "*" instead of a number.
        QCOMPARE(grid.model.appendRow(), 2);
        QVERIFY(grid.model.pendingIsNew());
        QCOMPARE(grid.model.headerData(2, Qt::Vertical).toString(), QStringLiteral("*"));
        // Deleting the new row only drops it.
        QVERIFY(grid.model.deleteRow(2).isOk());
        QCOMPARE(grid.model.rowCount(), 2);
        QCOMPARE(db.countRows(QStringLiteral("Osubject")), 2);

        QCOMPARE(grid.model.appendRow(), 2);
        test::typeInCell(&grid.view, 2, 0, QStringLiteral("สาม"));
        QVERIFY(grid.model.submitPending());
        QCOMPARE(db.countRows(QStringLiteral("Osubject")), 3);
        // Once submitted, the row is headed by its 1-based number, 3.
        QCOMPARE(grid.model.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));

        // findFirst gives the first matching row's index, or -1 when none matches.
        QCOMPARE(grid.model.findFirst({equals(QStringLiteral("subject_obj"), QStringLiteral("สอง"))}), 1);
        QCOMPARE(grid.model.findFirst({equals(QStringLiteral("subject_obj"), QStringLiteral("สี่"))}), -1);
        QVERIFY(grid.model.deleteRow(1).isOk());
        QCOMPARE(grid.model.rowCount(), 2);
        // After row 1 is deleted, the former row 2 moves up into its place.
        QCOMPARE(test::rowTexts(&grid.model, 1), QStringList{QStringLiteral("สาม")});
        QCOMPARE(db.countRows(QStringLiteral("Osubject"), {equals(QStringLiteral("subject_obj"), QStringLiteral("สอง"))}),
                 0);
        // Deleting a row past the end fails instead of deleting anything.
        QVERIFY(!grid.model.deleteRow(5).isOk());
    }

    // Columns are headed by Thai words; a field without one keeps its own name.
    void columnsAreHeadedInThai_data() {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QStringList>("headings");
        QTest::newRow("subjects") << "book" << utf8({"code", "name_code", "class", "tag1", "tag2", "tag3"})
                                  << utf8({"เลขที่วิชา", "รหัสวิชา", "ระดับชั้น", "ประเภทข้อสอบ", "สิทธิ์เข้าทำข้อสอบ",
                                           "จำนวนตัวเลือก"});
        QTest::newRow("levels") << "level1" << utf8({"id_no", "subclass", "class"})
                                << utf8({"ลำดับที่", "ห้อง/สาขาวิชา", "ระดับชั้น"});
        QTest::newRow("categories") << "Osubject" << utf8({"subject_obj"}) << utf8({"พฤติกรรมด้านความรู้-ความจำ"});
        QTest::newRow("items") << "answer5" << utf8({"no1", "ans4", "pic2", "pbi6", "ana_detail1"})
                               << utf8({"ข้อที่", "ตัวเลือกที่ 5", "ภาพประกอบตัวเลือกที่ 1", "ค่าอำนาจจำแนกตัวเลือกที่ 5",
                                        "ประเภทของข้อสอบ"});
        QTest::newRow("results") << "class3" << utf8({"std_code", "tota", "std_objective"})
                                 << utf8({"รหัสผู้สอบ", "ครั้งที่สอบ", "ผลรายจุดประสงค์"});
    }
    void columnsAreHeadedInThai() {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QFETCH(QStringList, headings);
        test::TempStore store;
        QVERIFY2(store.isValid(), qPrintable(store.error()));
        Grid grid(store.db(), table, fields);
        QCOMPARE(grid.model.columnCount(), fields.size());
        QStringList shown;
        for (int c = 0; c < grid.model.columnCount(); ++c) shown << grid.model.headerData(c, Qt::Horizontal).toString();
        QCOMPARE(shown, headings);
        // A field without a Thai title keeps its own name as its heading.
        QCOMPARE(fieldTitle(QStringLiteral("no_such_field")), QStringLiteral("no_such_field"));
    }
};

QTEST_MAIN(TestRecordSetModel)
#include "tst_record_set_model.moc"
