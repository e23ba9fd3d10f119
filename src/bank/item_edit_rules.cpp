/*
 * Fixed tables that tie the edit screen's box object names to item field ordinals, or to the names
 * shown when a required box is empty, plus the texts the edit screen shows. Each table is a
 * function-local static, built on the first call and returned by reference. Statistic names come
 * from item_draft's name functions, so these messages name a box the same way checkFigures does.
 */
#include "bank/item_edit_rules.h"

#include <QDate>

#include "bank/item_draft.h"
#include "store/schema.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {
QString rOf(int choice) { return choiceRName(choice); }
QString pOf(int choice) { return choicePName(choice); }
}  // namespace

const QVector<FieldBox>& editStatisticsBoxes() {
    // Pairs are in save order. Text8 and Text10 hold choice 5 (pbi6, p6) and break the numbering
    // of the other boxes.
    static const QVector<FieldBox> boxes{
        {"Text12", item::pbi1}, {"Text13", item::p1},   {"Text14", item::pbi2}, {"Text15", item::p2},
        {"Text16", item::pbi3}, {"Text17", item::p3},   {"Text18", item::pbi4}, {"Text19", item::p4},
        {"Text20", item::pbi5}, {"Text21", item::p5},   {"Text8", item::pbi6},  {"Text10", item::p6},
        {"Text2", item::nonum}, {"Text4", item::objtext},
    };
    return boxes;
}

const QVector<FieldBox>& editLabelBoxes() {
    static const QVector<FieldBox> boxes{
        {"Text3", item::an0}, {"Text5", item::an1}, {"Text7", item::an2}, {"Text9", item::an3}, {"Text6", item::an4},
    };
    return boxes;
}

const QVector<RequiredBox>& fileModeRequiredBoxes() {
    // The same boxes as editStatisticsBoxes, in the same order, so the first empty box found
    // follows the save order.
    static const QVector<RequiredBox> boxes{
        {"Text12", itemRName()}, {"Text13", itemPName()},
        {"Text14", rOf(1)}, {"Text15", pOf(1)}, {"Text16", rOf(2)}, {"Text17", pOf(2)},
        {"Text18", rOf(3)}, {"Text19", pOf(3)}, {"Text20", rOf(4)}, {"Text21", pOf(4)},
        {"Text8", rOf(5)},  {"Text10", pOf(5)},
        {"Text2", u"จุดประสงค์ที่"_s}, {"Text4", u"รายละเอียดจุดประสงค์"_s},
    };
    return boxes;
}

const QVector<RequiredBox>& plainModeRequiredBoxes() {
    // Text21 (P of choice 4) comes after the objective boxes here, so its empty-box message comes
    // last.
    static const QVector<RequiredBox> boxes{
        {"RichTextBox1", u"โจทย์"_s},
        {"RichTextBox2", u"ตัวเลือกที่ 1"_s}, {"RichTextBox3", u"ตัวเลือกที่ 2"_s},
        {"RichTextBox4", u"ตัวเลือกที่ 3"_s}, {"RichTextBox5", u"ตัวเลือกที่ 4"_s},
        {"RichTextBox6", u"คำตอบที่ถูก"_s},
        {"Text12", itemRName()}, {"Text13", itemPName()},
        {"Text14", rOf(1)}, {"Text15", pOf(1)}, {"Text16", rOf(2)}, {"Text17", pOf(2)},
        {"Text18", rOf(3)}, {"Text19", pOf(3)}, {"Text20", rOf(4)},
        {"Text8", rOf(5)},  {"Text10", pOf(5)},
        {"Text2", u"จุดประสงค์ที่"_s}, {"Text4", u"รายละเอียดจุดประสงค์"_s},
        {"Text21", pOf(4)},
    };
    return boxes;
}

QString analysisDateText(const QVariant& stored) {
    // An invalid value shows as empty text. A QDate shows with two-digit day and month, and any
    // other value shows as its string.
    if (!stored.isValid()) return QString();
    if (stored.typeId() == QMetaType::QDate) return stored.toDate().toString(u"dd/MM/yyyy"_s);
    return stored.toString();
}

QString emptyBoxMessage(const QString& label) {
    return u"ยังไม่ได้กรอก%1 กรุณากรอกให้ครบก่อนแก้ไขข้อสอบ (ข้อสอบข้อนี้ยังไม่ถูกเปลี่ยนแปลง)"_s.arg(label);
}

QString unknownItemNumberMessage(const QString& typed, const QString& subjectCode) {
    return u"ไม่พบข้อที่ %1 ในวิชา %2 (หมายเลขข้อมีสามหลัก เช่น 005 หรือพิมพ์เพียง 5)"_s.arg(typed, subjectCode);
}

}  // namespace velloq
