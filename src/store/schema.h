#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace velloq {

// The kinds of values a field holds.
enum class ColumnKind { Integer, Text, Decimal, Date, Time, Bytes };  // Bytes: kept exactly, never as text

struct ColumnDef {
    QString name;
    ColumnKind kind;
};

struct TableDef {
    QString name;
    std::vector<ColumnDef> columns;  // in field order: the ordinal of a field is its index here
    // A table that stores made by earlier versions lack: opening such a store adds it. The original tables are
    // never added on opening; a store that lacks one of them is reported as damaged where it is read.
    bool addedOnOpen = false;
    // Fields whose values no two rows share (texts compared ignoring the case of ASCII letters); empty for none.
    QStringList uniqueKey = {};

    int ordinalOf(const QString& column) const;  // -1 when the table has no such field (case-insensitive)
};

inline constexpr int kSubjectCount = 219;   // subjects 1 … 219, one item table each
inline constexpr int kExamPositions = 320;  // item positions of the stored exam
inline constexpr int kLevelCount = 6;       // class levels with a result table

// The item table of subject n (1 … 219): "answer" for 1, "answer" + (n − 1) otherwise; empty when out of range.
QString itemTableName(int subjectNo);
// The subject whose item table this is, or 0 when the name is not an item table's.
int subjectNoOfTable(const QString& tableName);
// The result table of level index k (0 … 5): "class1" … "class6".
QString resultTableName(int levelIndex);

// Every table of a new store, in creation order.
const std::vector<TableDef>& storeTables();
// The table of that name (case-insensitive), or nullptr.
const TableDef* findTable(const QString& name);

// Field ordinals that the program reads by position.
namespace item {
enum Field {
    ans0 = 0, ans1, ans2, ans3, an0, an1, an2, an3, no1, stem, correct,
    pbi1, p1, pbi2, p2, pbi3, p3, pbi4, p4, pbi5, p5,
    lastpick, pickcount, pic1, pic2, pic3, pic4, pic5, anadate, richt, addflag,
    nonum, objtext, ans4, an4, pbi6, p6, ana_detail1
};
}  // namespace item

namespace book {
enum Field { code = 0, name_code, klass, tag1, tag2, tag3 };
}

namespace password1 {
enum Field { controllerPassword = 0, accessSwitch, keyFile, responseFile, examineePassword, statisticsFile };
}

namespace allstu1 {
enum Field { stud_code = 0, stud_prename, stud_name, stud_no1, stud_room };
}

namespace level1 {
enum Field { id_no = 0, subclass, klass };
}

namespace results {
enum Field {
    std_code = 0, std_title, std_name, std_no, std_class, std_subject, std_score, std_full, tota, std_date,
    std_time, std_objective
};
}

}  // namespace velloq
