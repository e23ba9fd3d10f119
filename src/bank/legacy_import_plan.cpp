/*
 * Turns the tables read from an old store into a LegacyPlan. For each recognised table it holds
 * the rows mapped onto the current table definition and converted to its field kinds, with how
 * many rows were read and kept. It also holds notes on rule breaks and skipped data, the first
 * password row, and the content file names the items of file-mode subjects refer to. Planner.run
 * plans book first, because that records which subjects keep their content in files, which
 * planItems needs. The other tables are dispatched by lower-cased name, and unknown ones are only
 * noted. Nothing is written here; importLegacyTables applies the plan, and replacedTables lists
 * every table it empties.
 */
#include "bank/legacy_import_plan.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <cmath>

#include "content/content_paths.h"
#include "store/schema.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The fields the old program reads by name; it reads every other field by its position.
const QStringList kBookByName = {u"code"_s, u"name_code"_s, u"class"_s, u"tag3"_s};
const QStringList kLevelByName = {u"subclass"_s, u"class"_s};
const QStringList kCategoryByName = {u"subject_obj"_s};
const QStringList kRosterByName = {u"stud_code"_s, u"stud_prename"_s, u"stud_name"_s, u"stud_no1"_s, u"stud_room"_s};
const QStringList kResultByName = {u"std_code"_s, u"std_class"_s, u"std_subject"_s, u"tota"_s};
const QStringList kItemByName = {u"no1"_s,  u"nonum"_s, u"richt"_s, u"pbi1"_s, u"pbi2"_s, u"pbi3"_s,
                                 u"pbi4"_s, u"pbi5"_s,  u"pbi6"_s,  u"p1"_s,   u"p2"_s,   u"p3"_s,
                                 u"p4"_s,   u"p5"_s,    u"p6"_s,    u"an4"_s,  u"ans4"_s, u"ana_detail1"_s};
// The four DOMEN fields taken by name; every other DOMEN field is an item position.
const QStringList kExamNamed = {u"TIMEH100"_s, u"TIMES100"_s, u"rand11"_s, u"Dsubject"_s};

// The shortest text that reads back as the same double: 0.1 gives "0.1" and 3.0 gives "3".
QString shortest(double v) { return QString::number(v, 'g', QLocale::FloatingPointShortest); }

// A typed value of the old store as the store's field kind holds it; Null stays Null.
QVariant converted(const QVariant& v, ColumnKind kind) {
    if (!v.isValid()) return QVariant();
    const int type = v.typeId();
    switch (kind) {
        case ColumnKind::Text:
            // For text fields, doubles become their shortest text, bools "1" or "0", and
            // date-times "yyyy-MM-dd HH:mm:ss". Byte data is dropped to Null, and anything else
            // takes its own text.
            if (type == QMetaType::Double) return shortest(v.toDouble());
            if (type == QMetaType::Bool) return v.toBool() ? u"1"_s : u"0"_s;
            if (type == QMetaType::QDateTime) return v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
            if (type == QMetaType::QByteArray) return QVariant();
            return v.toString();
        case ColumnKind::Integer: {
            // Ints and bools are taken as they are; other values are parsed from trimmed text and
            // rounded, so " 12.6 " gives 13. Unparseable, infinite or out-of-range values give
            // Null, and the 2e9 bound keeps the rounded value within int.
            if (type == QMetaType::Int || type == QMetaType::Bool) return v.toInt();
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            return ok && std::isfinite(d) && std::abs(d) < 2e9 ? QVariant(static_cast<int>(std::lround(d)))
                                                               : QVariant();
        }
        case ColumnKind::Decimal: {
            if (type == QMetaType::Double || type == QMetaType::Int) return v.toDouble();
            bool ok = false;
            const double d = v.toString().trimmed().toDouble(&ok);
            // Text that is not a number is kept as text rather than dropped.
            return ok ? QVariant(d) : QVariant(v.toString());
        }
        case ColumnKind::Date:
            // A date-time keeps its date. Text keeps its date only when its first ten characters
            // form an ISO date, so a trailing time part is ignored; anything else gives Null.
            if (type == QMetaType::QDateTime) return v.toDateTime().date();
            return QDate::fromString(v.toString().left(10), Qt::ISODate).isValid()
                       ? QVariant(QDate::fromString(v.toString().left(10), Qt::ISODate))
                       : QVariant();
        case ColumnKind::Bytes:
            return v.toByteArray();
        case ColumnKind::Time:
            // A date-time keeps its time; text must match HH:mm:ss exactly, or the value is Null.
            if (type == QMetaType::QDateTime) return v.toDateTime().time();
            return QTime::fromString(v.toString(), u"HH:mm:ss"_s).isValid()
                       ? QVariant(QTime::fromString(v.toString(), u"HH:mm:ss"_s))
                       : QVariant();
    }
    // Reached only for a kind the switch does not list, which then stores Null.
    return QVariant();
}

// Which old field each store field takes: by name for the fields the old program reads by name (at their
// position when the old table has no field of that name), by position otherwise.
std::vector<int> fieldMap(const TableDef& def, const AccessTable& from, const QStringList& byName) {
    // Suppose store column 3 is named "class", which the caller lists to be taken by name. If the
    // old table has that field at index 5, map[3] is 5; if it lacks it, map[3] stays 3. Any source
    // index at or past the old table's column count becomes -1, and that store field is Null.
    std::vector<int> map;
    for (size_t i = 0; i < def.columns.size(); ++i) {
        int source = static_cast<int>(i);
        if (byName.contains(def.columns[i].name, Qt::CaseInsensitive)) {
            const int named = from.columnIndex(def.columns[i].name);
            if (named >= 0) source = named;
        }
        map.push_back(source < static_cast<int>(from.columns.size()) ? source : -1);
    }
    return map;
}

// QVariantList::value gives an invalid QVariant past the end, so a short old row fills its missing
// fields with Null.
QVariantList mapRow(const TableDef& def, const std::vector<int>& map, const QVariantList& row) {
    QVariantList out;
    for (size_t i = 0; i < def.columns.size(); ++i)
        out << (map[i] >= 0 ? converted(row.value(map[i]), def.columns[i].kind) : QVariant());
    return out;
}

QStringList fieldNames(const TableDef& def) {
    QStringList names;
    for (const ColumnDef& c : def.columns) names << c.name;
    return names;
}

// Shows Null as a placeholder in notes, so an empty field is still visible in a message.
QString shown(const QVariant& v) { return v.isValid() ? v.toString() : u"(ว่าง)"_s; }

// Built for one run: it holds the source, the plan being filled, and each subject's storage mode
// taken from book.
class Planner {
  public:
    explicit Planner(const LegacySource& source) : m_source(source) {}

    LegacyPlan run() {
        // The subjects first: the item tables need their storage modes.
        if (const AccessTable* book = m_source.table(u"book"_s)) planBook(*book);
        for (const AccessTable& t : m_source.tables) {
            const QString name = t.name.toLower();
            if (name == u"book") continue;
            if (name == u"level1") {
                planPlain(t, u"level1"_s, kLevelByName);
            } else if (name == u"osubject") {
                planPlain(t, u"Osubject"_s, kCategoryByName);
            } else if (name == u"allstu1") {
                planRoster(t);
            } else if (name == u"password1") {
                planPasswords(t);
            } else if (name == u"domen") {
                planExam(t);
            } else if (name.size() == 6 && name.startsWith(u"class") && name.back() >= u'1' && name.back() <= u'6') {
                planPlain(t, name, kResultByName);
            } else if (const int subject = subjectNoOfTable(t.name);
                       subject > 0 && t.name.compare(itemTableName(subject), Qt::CaseInsensitive) == 0) {
                planItems(t, subject);
            } else {
                m_plan.skipped << u"ตาราง %1 (%2 ระเบียน): ไม่ใช่ตารางของคลังข้อสอบ จึงไม่ได้นำเข้า"_s.arg(t.name).arg(
                    t.rows.size());
            }
        }
        // Report the tables in the order the old store lists them.
        std::vector<LegacyTableCount> ordered;
        // Counts are matched on the exact source table name, since each count records from.name.
        for (const AccessTable& t : m_source.tables)
            for (const LegacyTableCount& c : m_plan.counts)
                if (c.table == t.name) ordered.push_back(c);
        m_plan.counts = std::move(ordered);
        return std::move(m_plan);
    }

  private:
    // The returned reference points into m_plan.tables, so each plan method finishes with it
    // before add is called again.
    PlannedTable& add(const QString& table, const TableDef& def) {
        m_plan.tables.push_back({table, fieldNames(def), {}});
        return m_plan.tables.back();
    }
    void count(const AccessTable& from, const PlannedTable& to) {
        m_plan.counts.push_back({from.name, static_cast<int>(from.rows.size()), static_cast<int>(to.rows.size())});
    }

    void planBook(const AccessTable& from) {
        const TableDef& def = *findTable(u"book"_s);
        const std::vector<int> map = fieldMap(def, from, kBookByName);
        PlannedTable& to = add(def.name, def);
        QSet<int> seen;
        for (size_t r = 0; r < from.rows.size(); ++r) {
            const QVariantList row = mapRow(def, map, from.rows[r]);
            const QVariant code = row[book::code];
            const QString where = u"ตาราง book ระเบียนที่ %1 (วิชา %2)"_s.arg(r + 1).arg(shown(row[book::name_code]));
            // A code that is not a number converts to 0 and so fails the range check. Duplicates
            // keep the first row.
            if (!code.isValid() || code.toInt() < 1 || code.toInt() > kSubjectCount) {
                m_plan.ruleBreaks << u"%1: รหัสวิชา %2 ไม่อยู่ในช่วง 1–219 จึงไม่ได้นำเข้า"_s.arg(where, shown(code));
                continue;
            }
            if (seen.contains(code.toInt())) {
                m_plan.ruleBreaks << u"%1: รหัสวิชา %2 ซ้ำกับระเบียนก่อนหน้า จึงไม่ได้นำเข้า (เก็บระเบียนแรกไว้)"_s.arg(where).arg(
                    code.toInt());
                continue;
            }
            seen.insert(code.toInt());
            // A tag1 of "O", "T" or "S" in either case marks file mode, so "t" counts. Any other
            // value, Null included, means text mode.
            const QString mode = row[book::tag1].toString().toUpper();
            m_fileMode[code.toInt()] = mode == u"O" || mode == u"T" || mode == u"S";
            to.rows.push_back(row);
        }
        count(from, to);
    }

    void planPlain(const AccessTable& from, const QString& table, const QStringList& byName) {
        const TableDef& def = *findTable(table);
        const std::vector<int> map = fieldMap(def, from, byName);
        PlannedTable& to = add(def.name, def);
        // Every row is kept, changed only by the field mapping and the type conversion.
        for (const QVariantList& row : from.rows) to.rows.push_back(mapRow(def, map, row));
        count(from, to);
    }

    void planRoster(const AccessTable& from) {
        const TableDef& def = *findTable(u"allstu1"_s);
        const std::vector<int> map = fieldMap(def, from, kRosterByName);
        PlannedTable& to = add(def.name, def);
        QSet<QString> seen;
        for (size_t r = 0; r < from.rows.size(); ++r) {
            const QVariantList row = mapRow(def, map, from.rows[r]);
            const QString code = row[allstu1::stud_code].toString();
            // Rows whose code is Null are never refused as duplicates; a repeated code keeps the
            // first row.
            if (row[allstu1::stud_code].isValid() && seen.contains(code)) {
                m_plan.ruleBreaks << u"ตาราง allstu1 ระเบียนที่ %1: รหัสผู้สอบ %2 (%3) ซ้ำกับระเบียนก่อนหน้า จึงไม่ได้นำเข้า "
                                     u"(เก็บระเบียนแรกไว้)"_s.arg(r + 1)
                                         .arg(code, shown(row[allstu1::stud_name]));
                continue;
            }
            seen.insert(code);
            to.rows.push_back(row);
        }
        count(from, to);
    }

    void planPasswords(const AccessTable& from) {
        // An empty table counts 0 read and 0 stored and leaves plan.passwords unset, so the import
        // keeps the bank's passwords.
        if (from.rows.empty()) {
            m_plan.counts.push_back({from.name, 0, 0});
            return;
        }
        PlannedPasswords p;
        // The first six fields of the first row, taken by position as text; fields the row lacks
        // are Null.
        for (int i = 0; i < 6; ++i) p.fields << converted(from.rows.front().value(i), ColumnKind::Text);
        m_plan.passwords = p;
        if (from.rows.size() > 1)
            m_plan.skipped << u"ตาราง password1: ใช้เฉพาะระเบียนแรก อีก %1 ระเบียนไม่ได้นำเข้า"_s.arg(from.rows.size() - 1);
        m_plan.counts.push_back({from.name, static_cast<int>(from.rows.size()), 1});
    }

    // The stored exam: the item positions by position (every field but the four named ones), the rest by name.
    void planExam(const AccessTable& from) {
        const TableDef& def = *findTable(u"DOMEN"_s);
        PlannedTable& to = add(def.name, def);
        std::vector<int> positions;
        for (size_t c = 0; c < from.columns.size(); ++c)
            if (!kExamNamed.contains(from.columns[c].name, Qt::CaseInsensitive))
                positions.push_back(static_cast<int>(c));
        // Only the first row is planned. The first kExamPositions unnamed fields fill the
        // positions, and positions beyond the old table's fields are Null. The four named fields
        // follow, converted to their own kinds, or Null when absent.
        for (size_t r = 0; r < from.rows.size() && r < 1; ++r) {
            QVariantList row;
            for (int p = 0; p < kExamPositions; ++p)
                row << (p < static_cast<int>(positions.size())
                            ? converted(from.rows[r].value(positions[static_cast<size_t>(p)]), ColumnKind::Text)
                            : QVariant());
            for (const QString& named : kExamNamed) {
                const int c = from.columnIndex(named);
                const ColumnKind kind = def.columns[static_cast<size_t>(def.ordinalOf(named))].kind;
                row << (c >= 0 ? converted(from.rows[r].value(c), kind) : QVariant());
            }
            to.rows.push_back(row);
        }
        // Unnamed fields past kExamPositions are dropped, with a note.
        if (positions.size() > static_cast<size_t>(kExamPositions))
            m_plan.skipped << u"ตาราง DOMEN: เก็บได้เพียง %1 ตำแหน่งข้อสอบ ตำแหน่งที่เกินไม่ได้นำเข้า"_s.arg(kExamPositions);
        if (from.rows.size() > 1)
            m_plan.skipped << u"ตาราง DOMEN: ใช้เฉพาะระเบียนแรก อีก %1 ระเบียนไม่ได้นำเข้า"_s.arg(from.rows.size() - 1);
        count(from, to);
    }

    void planItems(const AccessTable& from, int subject) {
        const TableDef& def = *findTable(from.name);
        const std::vector<int> map = fieldMap(def, from, kItemByName);
        PlannedTable& to = add(def.name, def);
        QSet<QString> seen;
        // An item table whose subject had no kept book row is treated as text mode, so its content
        // is not noted.
        const bool fileMode = m_fileMode.value(subject, false);
        for (size_t r = 0; r < from.rows.size(); ++r) {
            QVariantList row = mapRow(def, map, from.rows[r]);
            const QString number = row[item::no1].toString().trimmed();
            const QString where = u"ตาราง %1 (วิชาที่ %2) ระเบียนที่ %3"_s.arg(from.name).arg(subject).arg(r + 1);
            bool digits = !number.isEmpty();
            for (QChar c : number) digits = digits && c >= u'0' && c <= u'9';
            // The trimmed number must be one to three digits. "12a", "1234" and an empty number
            // are refused; "7" is stored as "007" with a note.
            if (!digits || number.size() > 3) {
                m_plan.ruleBreaks << u"%1: หมายเลขข้อ \"%2\" ไม่ใช่ตัวเลขสามหลัก จึงไม่ได้นำเข้า"_s.arg(where, number);
                continue;
            }
            QString padded = number;
            if (number.size() < 3) {
                padded = number.rightJustified(3, u'0');
                m_plan.ruleBreaks << u"%1: หมายเลขข้อ \"%2\" ไม่ใช่ตัวเลขสามหลัก จึงเก็บเป็น \"%3\""_s.arg(where, number,
                                                                                                   padded);
                row[item::no1] = padded;
            }
            // Duplicates are checked after padding, so "7" and "007" collide and the first row is
            // kept.
            if (seen.contains(padded)) {
                m_plan.ruleBreaks << u"%1: หมายเลขข้อ %2 ซ้ำกับระเบียนก่อนหน้าในวิชาเดียวกัน จึงไม่ได้นำเข้า (เก็บระเบียนแรกไว้)"_s.arg(
                    where, padded);
                continue;
            }
            seen.insert(padded);
            if (fileMode) noteContent(subject, padded, row);
            to.rows.push_back(row);
        }
        count(from, to);
    }

    // Notes the non-empty stem and five choice paths as stored file names to decipher. The passage
    // is noted only when it is a content file name beginning with "mass", in any case.
    void noteContent(int subject, const QString& number, const QVariantList& row) {
        ItemContentNames names{subject, number, {}, {}};
        for (int f :
             {int(item::stem), int(item::ans0), int(item::ans1), int(item::ans2), int(item::ans3), int(item::ans4)}) {
            const QString path = row[f].toString();
            if (!path.isEmpty()) names.enciphered << storedFileName(path);
        }
        const QString passage = storedFileName(row[item::richt].toString());
        if (isContentFileName(passage) && passage.startsWith(u"mass"_s, Qt::CaseInsensitive)) names.passages << passage;
        m_plan.content.push_back(std::move(names));
    }

    const LegacySource& m_source;
    LegacyPlan m_plan;
    QHash<int, bool> m_fileMode;
};

}  // namespace

// Each call uses a fresh Planner, so nothing carries over between plans.
LegacyPlan planLegacyImport(const LegacySource& source) { return Planner(source).run(); }

// Every table the import empties, whether or not the old store has it: five fixed tables, one
// result table per level, one item table per subject, and three more.
QStringList replacedTables() {
    QStringList tables{u"book"_s, u"level1"_s, u"Osubject"_s, u"allstu1"_s, u"DOMEN"_s};
    for (int k = 0; k < kLevelCount; ++k) tables << resultTableName(k);
    for (int n = 1; n <= kSubjectCount; ++n) tables << itemTableName(n);
    tables << u"result_answer"_s << u"exam_run"_s << u"exam_run_answer"_s;
    return tables;
}

}  // namespace velloq
