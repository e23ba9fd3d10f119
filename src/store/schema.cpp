#include "store/schema.h"

namespace velloq {

namespace {

ColumnDef col(const char* name, ColumnKind kind) { return ColumnDef{QString::fromLatin1(name), kind}; }

std::vector<ColumnDef> itemColumns() {
    using K = ColumnKind;
    return {col("ans0", K::Text),       col("ans1", K::Text),     col("ans2", K::Text),    col("ans3", K::Text),
            col("an0", K::Text),        col("an1", K::Text),      col("an2", K::Text),     col("an3", K::Text),
            col("no1", K::Text),        col("stem", K::Text),     col("correct", K::Text), col("pbi1", K::Decimal),
            col("p1", K::Decimal),      col("pbi2", K::Decimal),  col("p2", K::Decimal),   col("pbi3", K::Decimal),
            col("p3", K::Decimal),      col("pbi4", K::Decimal),  col("p4", K::Decimal),   col("pbi5", K::Decimal),
            col("p5", K::Decimal),      col("lastpick", K::Date), col("pickcount", K::Integer),
            col("pic1", K::Text),       col("pic2", K::Text),     col("pic3", K::Text),    col("pic4", K::Text),
            col("pic5", K::Text),       col("anadate", K::Date),  col("richt", K::Text),   col("addflag", K::Integer),
            col("nonum", K::Integer),   col("objtext", K::Text),  col("ans4", K::Text),    col("an4", K::Text),
            col("pbi6", K::Decimal),    col("p6", K::Decimal),    col("ana_detail1", K::Text)};
}

std::vector<TableDef> buildTables() {
    using K = ColumnKind;
    std::vector<TableDef> t;
    t.push_back({QStringLiteral("book"),
                 {col("code", K::Integer), col("name_code", K::Text), col("class", K::Text), col("tag1", K::Text),
                  col("tag2", K::Text), col("tag3", K::Text)}});
    const auto items = itemColumns();
    for (int n = 1; n <= kSubjectCount; ++n) t.push_back({itemTableName(n), items});
    t.push_back({QStringLiteral("level1"), {col("id_no", K::Integer), col("subclass", K::Text), col("class", K::Text)}});
    t.push_back({QStringLiteral("allstu1"),
                 {col("stud_code", K::Text), col("stud_prename", K::Text), col("stud_name", K::Text),
                  col("stud_no1", K::Text), col("stud_room", K::Text)}});
    t.push_back({QStringLiteral("password1"),
                 {col("PASS", K::Text), col("access", K::Text), col("key_file", K::Text),
                  col("response_file", K::Text), col("exam_pass", K::Text), col("stats_file", K::Text)}});
    TableDef domen{QStringLiteral("DOMEN"), {}};
    for (int i = 0; i < kExamPositions; ++i)
        domen.columns.push_back({QStringLiteral("item%1").arg(i), K::Text});
    domen.columns.push_back(col("TIMEH100", K::Text));
    domen.columns.push_back(col("TIMES100", K::Text));
    domen.columns.push_back(col("rand11", K::Integer));
    domen.columns.push_back(col("Dsubject", K::Text));
    t.push_back(domen);
    t.push_back({QStringLiteral("Osubject"), {col("subject_obj", K::Text)}});
    for (int k = 0; k < kLevelCount; ++k) {
        t.push_back({resultTableName(k),
                     {col("std_code", K::Text), col("std_title", K::Text), col("std_name", K::Text),
                      col("std_no", K::Text), col("std_class", K::Text), col("std_subject", K::Text),
                      col("std_score", K::Text), col("std_full", K::Text), col("tota", K::Integer),
                      col("std_date", K::Date), col("std_time", K::Time), col("std_objective", K::Text)},
                     false,
                     // An examinee's attempt numbers in a subject: stations storing results at once never share one.
                     {QStringLiteral("std_code"), QStringLiteral("std_subject"), QStringLiteral("tota")}});
    }
    // Exams being taken: one row per run, with the choice order of every position and the time used, and one row
    // per answer given, so that an exam survives a crash or a power cut.
    t.push_back({QStringLiteral("exam_run"),
                 {col("stud_code", K::Text), col("subject_code", K::Text), col("items", K::Text),
                  col("orders", K::Text), col("limit_s", K::Integer), col("elapsed_s", K::Integer),
                  col("started", K::Text), col("station", K::Text)},
                 true});
    t.push_back({QStringLiteral("exam_run_answer"),
                 {col("run_id", K::Integer), col("position", K::Integer), col("answer", K::Text)},
                 true});
    // The answers of every stored attempt, position by position, linked to its result row by level, examinee,
    // subject and attempt number: what the item analysis computes its statistics from. `shown` holds the item
    // fields shown in boxes 1 … 5 ("2,0,1,3,33"; -1 none), so that a box marked names the stored choice.
    t.push_back({QStringLiteral("result_answer"),
                 {col("level", K::Integer), col("std_code", K::Text), col("std_subject", K::Text),
                  col("tota", K::Integer), col("position", K::Integer), col("item_no", K::Text),
                  col("answer_key", K::Integer), col("answer", K::Text), col("correct", K::Integer),
                  col("shown", K::Text)},
                 true});
    // The content files of a bank on a server (stems, choices, passages, pictures), byte for byte as they lie in a
    // content folder, by file name. A store file has the table too, always empty: its content stays in the content
    // folder beside it, and both engines keep one schema.
    t.push_back({QStringLiteral("content_file"), {col("name", K::Text), col("data", K::Bytes)}, true,
                 {QStringLiteral("name")}});
    return t;
}

}  // namespace

int TableDef::ordinalOf(const QString& column) const {
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(column, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

QString itemTableName(int subjectNo) {
    if (subjectNo < 1 || subjectNo > kSubjectCount) return QString();
    if (subjectNo == 1) return QStringLiteral("answer");
    return QStringLiteral("answer") + QString::number(subjectNo - 1);
}

int subjectNoOfTable(const QString& tableName) {
    const QString prefix = QStringLiteral("answer");
    if (!tableName.startsWith(prefix, Qt::CaseInsensitive)) return 0;
    const QString rest = tableName.mid(prefix.size());
    if (rest.isEmpty()) return 1;
    if (rest.startsWith(u'0')) return 0;
    bool ok = false;
    const int n = rest.toInt(&ok);
    if (!ok || n < 1 || n + 1 > kSubjectCount) return 0;
    for (QChar c : rest)
        if (!c.isDigit()) return 0;
    return n + 1;
}

QString resultTableName(int levelIndex) {
    if (levelIndex < 0 || levelIndex >= kLevelCount) return QString();
    return QStringLiteral("class") + QString::number(levelIndex + 1);
}

const std::vector<TableDef>& storeTables() {
    static const std::vector<TableDef> tables = buildTables();
    return tables;
}

const TableDef* findTable(const QString& name) {
    for (const TableDef& t : storeTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

}  // namespace velloq
