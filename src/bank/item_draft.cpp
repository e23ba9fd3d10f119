/*
 * Checks a typed item draft and turns it into an ItemWrite for the bank's writer. The check
 * functions return the first failing Status, with a message for the user, before newItemWrite or
 * savedItemWrite builds anything. Both builders fill one ordinal-keyed field map. commonFields
 * writes the labels, statistics and category, and plainTexts writes the record texts in plain
 * mode. In file mode the builders queue content files instead and store their paths in the record.
 * In every k-indexed field table, choice k sits at index k − 1.
 */
#include "bank/item_draft.h"

#include <QRegularExpression>

#include "bank/categories.h"
#include "content/content_paths.h"
#include "store/schema.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// Choice k's text field sits at index k − 1. plainTexts writes the first four always and ans4 only
// when choice 5 is the answer.
constexpr std::array<int, 5> kChoiceFields{item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
// Labels of choices 1 … 4 only; the fifth label (an4) is written separately and only in file mode.
constexpr std::array<int, 4> kLabelFields{item::an0, item::an1, item::an2, item::an3};
// pbi1 and p1 belong to the item itself, so choice k's R goes to pbi(k+1) and its P to p(k+1).
// Choice 1 is pbi2/p2 and choice 5 is pbi6/p6.
constexpr std::array<int, 5> kRFields{item::pbi2, item::pbi3, item::pbi4, item::pbi5, item::pbi6};
constexpr std::array<int, 5> kPFields{item::p2, item::p3, item::p4, item::p5, item::p6};
// Picture fields for the stem and choices 1 … 4, in the order of ItemDraft::pictures.
constexpr std::array<int, 5> kPictureFields{item::pic1, item::pic2, item::pic3, item::pic4, item::pic5};

// An empty text becomes an invalid QVariant, which the record stores as Null rather than as an
// empty string.
QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// An empty statistic box is stored as "0". Any other text is stored exactly as typed, because
// checkFigures has already checked its range.
QString statisticText(const QString& typed) { return typed.isEmpty() ? u"0"_s : typed; }

// A plain decimal number ("0.45", ".5", "-0.2", "1"); nullopt for anything else ("0,45", "1e-1", "abc").
std::optional<double> decimal(const QString& typed) {
    static const QRegularExpression form(u"^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"_s);
    const QString t = typed.trimmed();
    if (!form.match(t).hasMatch()) return std::nullopt;
    return t.toDouble();
}

// A blank box passes. Otherwise the text must be a plain decimal within [low, high], both ends
// included. For example, "1.2" as item P parses to 1.2, which is above 1, so the result is an
// error naming the box.
Status checkRange(const QString& typed, const QString& name, double low, double high) {
    if (typed.trimmed().isEmpty()) return Status::ok();
    const std::optional<double> value = decimal(typed);
    if (value && *value >= low && *value <= high) return Status::ok();
    // Only the ranges −1…1 and 0…1 are used, so the sign of low picks the range text in the
    // message.
    const QString range = low < 0 ? u"-1 ถึง 1"_s : u"0 ถึง 1"_s;
    return Status::error(u"%1 ต้องเป็นตัวเลขตั้งแต่ %2 (ที่พิมพ์ไว้คือ \"%3\") ข้อสอบข้อนี้ยังไม่ถูกบันทึก"_s.arg(
        name, range, typed));
}

// The fields both screens write alike: the labels of choices 1 … 4 and the statistics of the item and of choices
// 1 … 5 (an empty box as "0"), and the category.
void commonFields(const ItemDraft& draft, QMap<int, QVariant>& f) {
    for (size_t i = 0; i < 4; ++i) f[kLabelFields[i]] = draft.labels[i];
    f[item::pbi1] = statisticText(draft.itemR);
    f[item::p1] = statisticText(draft.itemP);
    for (size_t i = 0; i < 5; ++i) {
        f[kRFields[i]] = statisticText(draft.choiceR[i]);
        f[kPFields[i]] = statisticText(draft.choiceP[i]);
    }
    // The category is kept in ana_detail1.
    f[item::ana_detail1] = draft.category;
}

// Plain mode: the texts of stem and choices 1 … 4 in the record, choice 5 when it is the answer, and the answer's
// text in field 10.
void plainTexts(const ItemDraft& draft, QMap<int, QVariant>& f) {
    f[item::stem] = draft.stem.text;
    for (size_t i = 0; i < 4; ++i) f[kChoiceFields[i]] = draft.choices[i].text;
    // Choice 5 is left out of the map unless it is the answer, so a save leaves its stored text as
    // it was.
    if (draft.answer == 5) f[item::ans4] = draft.choices[4].text;
    // Field 10 holds the answer's text. With answer 0, an item stored before keeps its stored
    // answer through keptAnswer.
    f[item::correct] =
        draft.answer >= 1 && draft.answer <= 5 ? draft.choices[static_cast<size_t>(draft.answer - 1)].text
                                               : draft.keptAnswer;
}

}  // namespace

Result<QStringList> itemCategories(Bank& bank) {
    // A failure to read the categories is returned as it is.
    auto all = Categories(bank).names();
    if (!all) return all.status();
    QStringList names;
    for (const QString& name : all.value())
        if (!name.isEmpty() && !names.contains(name)) names << name;
    return names;
}

int offeredChoices(const Subject& subject) {
    // A true/false subject offers two choices whatever its choices field says.
    if (subject.kindUpper() == u"T"_s) return 2;
    // Only a choices field of exactly "5", after trimming, gives five choices.
    return subject.choices.trimmed() == u"5"_s ? 5 : 4;
}

Status checkItemNumber(const QString& number) {
    // Only "000" is refused here. Other texts, including non-digits, pass this check.
    if (number.trimmed() == u"000"_s)
        return Status::error(u"หมายเลขข้อ 000 ใช้ไม่ได้ หมายเลขข้อต้องอยู่ระหว่าง 001 ถึง 999"_s);
    return Status::ok();
}

Status checkAnswer(const Subject& subject, const ItemDraft& draft) {
    // No answer is allowed and is not checked further.
    if (draft.answer == 0) return Status::ok();
    const int offered = offeredChoices(subject);
    // For example, answer 5 on a four-choice subject fails, and the message says 4 choices.
    if (draft.answer < 1 || draft.answer > offered)
        return Status::error(
            u"วิชานี้มีตัวเลือก %1 ตัว คำตอบที่ถูกต้องต้องเป็นตัวเลือกที่ 1 ถึง %1 กรุณาเลือกคำตอบใหม่"_s.arg(offered));
    // The chosen answer must not be a blank box.
    if (draft.choices[static_cast<size_t>(draft.answer - 1)].blank)
        return Status::error(
            u"ตัวเลือกที่ %1 ซึ่งเลือกเป็นคำตอบที่ถูกต้องยังว่างอยู่ กรุณาเติมตัวเลือกนี้หรือเลือกคำตอบใหม่"_s.arg(
                draft.answer));
    return Status::ok();
}

Status checkFigures(const ItemDraft& draft) {
    // Checks run in this order: item R, item P, then R and P of each choice. The first failure is
    // returned, so the message names only that box.
    if (Status s = checkRange(draft.itemR, itemRName(), -1, 1); !s) return s;
    if (Status s = checkRange(draft.itemP, itemPName(), 0, 1); !s) return s;
    for (int k = 1; k <= 5; ++k) {
        const size_t i = static_cast<size_t>(k - 1);
        if (Status s = checkRange(draft.choiceR[i], choiceRName(k), -1, 1); !s) return s;
        if (Status s = checkRange(draft.choiceP[i], choicePName(k), 0, 1); !s) return s;
    }
    // A blank date passes; any other text must parse to a real date.
    if (!draft.analysisDate.trimmed().isEmpty() && !parseAnalysisDate(draft.analysisDate))
        return Status::error(u"%1ต้องเป็นวันที่ที่มีอยู่จริงในรูปแบบ วัน/เดือน/ปี เช่น 13/12/2569 (ที่พิมพ์ไว้คือ "
                             u"\"%2\") ข้อสอบข้อนี้ยังไม่ถูกบันทึก"_s.arg(analysisDateName(), draft.analysisDate));
    return Status::ok();
}

std::optional<QDate> parseAnalysisDate(const QString& typed) {
    const QString t = typed.trimmed();
    // Day/month/year is tried before year-month-day, and the first valid date wins. For example,
    // "1/2/2026" becomes 1 February 2026.
    for (const QString& format : {u"d/M/yyyy"_s, u"yyyy-M-d"_s}) {
        const QDate d = QDate::fromString(t, format);
        if (d.isValid()) return d;
    }
    return std::nullopt;
}

QString itemRName() { return u"ค่าอำนาจจำแนกของข้อ"_s; }
QString itemPName() { return u"ค่าความยากของข้อ"_s; }
QString choiceRName(int k) { return u"ค่าอำนาจจำแนกของตัวเลือกที่ %1"_s.arg(k); }
QString choicePName(int k) { return u"ค่าความยากของตัวเลือกที่ %1"_s.arg(k); }
QString analysisDateName() { return u"วันที่วิเคราะห์"_s; }

// Every key written here is set whatever the mode. The mode then decides whether texts or
// content-file paths fill the stem and choice fields.
ItemWrite newItemWrite(const Subject& subject, const ContentPaths& paths, const ItemDraft& draft,
                       const QDate& today) {
    ItemWrite w;
    w.number = draft.number;
    QMap<int, QVariant>& f = w.fields;
    f[item::no1] = draft.number;
    commonFields(draft, f);
    // All five picture fields are written; an empty box becomes Null.
    for (size_t i = 0; i < 5; ++i) f[kPictureFields[i]] = textOrNull(draft.pictures[i]);
    // Plain mode stores the analysis date as typed, even when empty. It returns before the files,
    // objective, addflag and passage are written.
    if (!subject.fileMode()) {
        plainTexts(draft, f);
        f[item::anadate] = draft.analysisDate;
        return w;
    }
    // All five choices get a file, including an empty fifth one. Each path comes from the subject
    // number, the item number and the choice k.
    for (size_t i = 0; i < 5; ++i) {
        const QString path = paths.choice(subject.no, draft.number, static_cast<int>(i) + 1);
        w.files.push_back({path, draft.choices[i].rtf, true});
        f[kChoiceFields[i]] = path;
    }
    const QString stemPath = paths.stem(subject.no, draft.number);
    w.files.push_back({stemPath, draft.stem.rtf, true});
    f[item::stem] = stemPath;
    f[item::an4] = draft.labels[4];
    // In file mode, field 10 is the path of the correct choice's file, or empty text when there is
    // no answer.
    f[item::correct] =
        draft.answer >= 1 && draft.answer <= 5 ? paths.choice(subject.no, draft.number, draft.answer) : QString();
    f[item::nonum] = draft.objectiveNo;
    f[item::objtext] = draft.objectiveText;
    // A blank date becomes today's QDate, while typed text stays text, so this field can hold
    // either type.
    f[item::anadate] = draft.analysisDate.isEmpty() ? QVariant(today) : QVariant(draft.analysisDate);
    // A new file-mode item is always stored with addflag 1.
    f[item::addflag] = 1;
    f[item::richt] = textOrNull(draft.passagePath);
    // The passage path is stored whenever it is given. Its file is queued, not enciphered, only
    // when content and path are both present.
    if (draft.passageRtf && !draft.passagePath.isEmpty())
        w.files.push_back({draft.passagePath, *draft.passageRtf, false});
    return w;
}

// Unlike newItemWrite, this keeps the stored file names and writes only pictures that changed. The
// analysis date is stored as a parsed date.
ItemWrite savedItemWrite(const Subject& subject, const StoredContent& stored, const ItemDraft& draft) {
    ItemWrite w;
    w.number = draft.number;
    QMap<int, QVariant>& f = w.fields;
    if (subject.fileMode()) {
        // The content files keep their names: each box is written over the file its field names.
        if (!stored.stem.isEmpty()) w.files.push_back({stored.stem, draft.stem.rtf, true});
        for (size_t i = 0; i < 5; ++i)
            if (!stored.choices[i].isEmpty()) w.files.push_back({stored.choices[i], draft.choices[i].rtf, true});
        // Field 10 becomes the stored path of the chosen choice. This path can be empty when that
        // choice has no stored file.
        f[item::correct] =
            draft.answer >= 1 && draft.answer <= 5 ? stored.choices[static_cast<size_t>(draft.answer - 1)]
                                                   : draft.keptAnswer;
        f[item::an4] = draft.labels[4];
    } else {
        plainTexts(draft, f);
    }
    commonFields(draft, f);
    f[item::nonum] = draft.objectiveNo;
    f[item::objtext] = draft.objectiveText;
    // Text that does not parse is stored as Null, so checkFigures must reject a bad date before
    // this runs.
    const std::optional<QDate> date = parseAnalysisDate(draft.analysisDate);
    f[item::anadate] = date ? QVariant(*date) : QVariant();
    // An empty picture box leaves the stored picture untouched.
    for (size_t i = 0; i < 5; ++i)
        if (!draft.pictures[i].isEmpty()) f[kPictureFields[i]] = draft.pictures[i];
    return w;
}

}  // namespace velloq
