/*
 * Builds the texts and rules of the item selection screen without widgets: number and date
 * formatting, candidate list entries and their parsing back into item number and objective, an
 * item's statistics text, objective groups with their item ranges, and the check of a typed draw
 * request. candidateEntry and the entry readers must agree on the layout: entryItemNumber takes
 * the first three characters and entryObjective reads from the fifth, so both assume a
 * three-character item number followed by "(". objectiveGroups reads entries only through
 * entryObjective and entryItemNumber.
 */
#include "bank/selection_rules.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// Ends every statistics line, the last one included.
const QString kCrLf = u"\r\n"_s;

// A statistic as it reads in the text: the stored value in its shortest decimal form.
QString valueText(const QVariant& v) { return v.toString(); }

// A stored date as day/month/year; a stored text that is no date as it stands; `never` for Null.
QString dateText(const QVariant& v, const QString& never) {
    // Invalid and Null both give `never`; a QDate is reformatted; any other stored value, such as
    // text, goes through toString unchanged.
    if (!v.isValid() || v.isNull()) return never;
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(u"dd/MM/yyyy"_s);
    return v.toString();
}

QString countText(const QVariant& v, const QString& never) {
    if (!v.isValid() || v.isNull()) return never;
    bool ok = false;
    // A value that converts to a whole number is shown in the signed form (4 gives " 4"); anything
    // else keeps its text.
    const qint64 n = v.toLongLong(&ok);
    return ok ? signedNumberText(n) : v.toString();
}

}  // namespace

// 7 gives " 7", 0 gives " 0", -7 gives "-7".
QString signedNumberText(qint64 n) { return n < 0 ? QString::number(n) : u' ' + QString::number(n); }

QString shownItemNumber(const QString& number) {
    bool ok = false;
    // The number is parsed after trimming: "007" and " 7 " both give "7". When parsing fails, as
    // for "7a", the original text is returned untrimmed.
    const int n = number.trimmed().toInt(&ok);
    return ok ? QString::number(n) : number;
}

QString candidateEntry(const Item& item, bool fileMode) {
    if (!fileMode) return item.number;
    // The objective number as a number: "3" for a stored " 3" or "03"; Null counts as 0, like an objective not set.
    bool ok = false;
    // A parsed objective is written back without leading zeros; one that does not parse keeps its
    // trimmed text.
    const qint64 objective = item.nonum.toString().trimmed().toLongLong(&ok);
    const QString objectiveText = ok ? QString::number(objective) : item.nonum.toString().trimmed();
    // Example: number "001", nonum "03", objtext "X", ana_detail1 "Y" gives "001(3) X | Y".
    return item.number + u'(' + (item.nonum.isNull() ? u"0"_s : objectiveText) + u") "_s + item.objtext.toString() +
           u" | "_s + item.ana_detail1.toString();
}

QString entryItemNumber(const QString& entry) { return entry.left(3); }

int entryObjective(const QString& entry) {
    // For "001(3) X" the sixth character is ")", so only "3" is read; for "001(12) X" it is "2",
    // so "12" is read. Text that is not digits converts to 0.
    const QString digits = entry.mid(5, 1) == u")"_s ? entry.mid(4, 1) : entry.mid(4, 2);
    return digits.toInt();
}

std::optional<QString> statisticsText(const Item& item, bool fileMode) {
    // Only the item's and choices 1 … 4 values (pbi1 … p5) are required; pbi6 and p6, used in file
    // mode, are read without this check.
    for (const QVariant* v :
         {&item.pbi1, &item.p1, &item.pbi2, &item.p2, &item.pbi3, &item.p3, &item.pbi4, &item.p4, &item.pbi5, &item.p5})
        if (!v->isValid() || v->isNull()) return std::nullopt;
    const QString n = shownItemNumber(item.number);
    QStringList lines;
    lines << u"ค่าอำนาจจำแนกของข้อ "_s + n + u"= "_s + valueText(item.pbi1) + u" ค่าความยากของข้อ "_s + n + u"= "_s +
                 valueText(item.p1);
    lines << u"ค่าอำนาจจำแนกของ ก.= "_s + valueText(item.pbi2) + u" ค่าความยากของ ก.= "_s + valueText(item.p2);
    lines << u" ค่าอำนาจจำแนกของ ข= "_s + valueText(item.pbi3) + u" ค่าความยากของ ข.= "_s + valueText(item.p3);
    lines << u"ค่าอำนาจจำแนกของ ค.= "_s + valueText(item.pbi4) + u" ค่าความยากของ ค.= "_s + valueText(item.p4);
    lines << u" ค่าอำนาจจำแนกของ ง.= "_s + valueText(item.pbi5) + u" ค่าความยากของ ง.= "_s + valueText(item.p5);
    // The line for the extra choice appears only in file mode.
    if (fileMode)
        lines << u" ค่าอำนาจจำแนกของ จ.= "_s + valueText(item.pbi6) + u" ค่าความยากของ จ.= "_s + valueText(item.p6);
    const QString never = u"ยังไม่เคยเลือก"_s;
    // The last-picked date and the pick count share the "never picked" text; a missing analysis
    // date has its own text.
    lines << u"วันที่เลือกทำข้อนี้ครั้งล่าสุด= "_s + dateText(item.lastpick, never) + u"     จำนวนครั้งของข้อนี้ที่ถูกเลือก= "_s +
                 countText(item.pickcount, never) + u"  วันที่ทำการวิเคระห์= "_s + dateText(item.anadate, u"ยังไม่ใส่วันที่"_s) +
                 u" ประเภทของข้อสอบ "_s + item.ana_detail1.toString();
    // Joining and then appending one CR LF makes every line, the last included, end with CR LF.
    return lines.join(kCrLf) + kCrLf;
}

QString missingStatisticsMessage(const QString& number) {
    return u"ข้อ"_s + shownItemNumber(number) + u"ไม่มีการวิเคราะห์เพราะไม่มีข้อมูล"_s;
}

QString mostSelectedMessage() { return u"ทำข้อสอบได้ทั้งหมด 320 ข้อ"_s; }

// The struct's defaults put a placeholder at index 0 of each list, so appending makes group k land
// at index k.
ObjectiveGroups objectiveGroups(const QStringList& entries) {
    ObjectiveGroups g;
    // Each group's objective and the item numbers of its entries, in list order.
    QVector<QVector<int>> members;
    for (const QString& entry : entries) {
        const int objective = entryObjective(entry);
        // A new group starts whenever the objective differs from the previous entry's, so the same
        // objective in entries that are not next to each other forms separate groups.
        if (members.isEmpty() || g.numbers.last() != objective) {
            g.numbers << objective;
            members.append(QVector<int>());
        }
        members.last() << entryItemNumber(entry).toInt();
    }
    g.count = static_cast<int>(members.size());
    if (g.count == 0) return g;
    // Each group starts where the previous one handed over; the first starts at its own first
    // item.
    int begin = members[0].first();
    for (int k = 0; k < g.count; ++k) {
        const QVector<int>& m = members[k];
        int end = 0;
        int nextBegin = 0;
        // Example: items 1,2 with objective 1, item 5 with objective 2, items 8,9 with objective
        // 3. Group 1 spans 1–2 and hands over 3; the one-entry group 2 spans 3–7; the last group
        // spans 8–max(9,8)=9.
        if (k == g.count - 1) {
            end = std::max(m.last(), begin);
        } else if (m.size() >= 2) {
            end = m.last();
            nextBegin = end + 1;
        } else {
            // A group of one entry reaches up to the next group's first item.
            nextBegin = members[k + 1].first();
            end = nextBegin - 1;
        }
        g.first << QString::number(begin);
        g.last << QString::number(end);
        begin = nextBegin;
    }
    return g;
}

std::optional<int> drawRequest(const QString& typed) {
    bool ok = false;
    // " 5 " gives 5; "0", "-2", "abc" and an empty text give nullopt.
    const int n = typed.trimmed().toInt(&ok);
    if (!ok || n < 1) return std::nullopt;
    return n;
}

QString badDrawRequestMessage() { return u"กรุณาใส่จำนวนข้อเป็นตัวเลขตั้งแต่ 1 ขึ้นไป"_s; }

}  // namespace velloq
