#include "bank/add_item_rules.h"

#include <algorithm>

#include "bank/item_numbers.h"
#include "content/content_paths.h"
#include "store/schema.h"

namespace velloq {

namespace {

constexpr std::array<int, 5> kChoiceFields{item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
constexpr std::array<int, 5> kLabelFields{item::an0, item::an1, item::an2, item::an3, item::an4};
constexpr std::array<int, 5> kRFields{item::pbi2, item::pbi3, item::pbi4, item::pbi5, item::pbi6};
constexpr std::array<int, 5> kPFields{item::p2, item::p3, item::p4, item::p5, item::p6};
constexpr std::array<int, 5> kPictureFields{item::pic1, item::pic2, item::pic3, item::pic4, item::pic5};

QVariant textOrNull(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

bool isThreeDigits(const QString& number) {
    return number.size() == 3 &&
           std::all_of(number.cbegin(), number.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// The fields both modes write alike: labels of choices 1 … 4, the number, the statistics of the item and of
// choices 1 … 5, the category and the pictures.
void commonFields(const NewItem& item, QMap<int, QVariant>& f) {
    for (size_t i = 0; i < 4; ++i) f[kLabelFields[i]] = item.labels[i];
    f[item::no1] = item.number;
    f[item::pbi1] = statisticText(item.itemR);
    f[item::p1] = statisticText(item.itemP);
    for (size_t i = 0; i < 5; ++i) {
        f[kRFields[i]] = statisticText(item.choiceR[i]);
        f[kPFields[i]] = statisticText(item.choiceP[i]);
    }
    f[item::ana_detail1] = item.category;
    for (size_t i = 0; i < 5; ++i) f[kPictureFields[i]] = textOrNull(item.pictures[i]);
}

}  // namespace

QString incompleteInputMessage() { return QStringLiteral("เติมข้อมูลให้ครบ."); }

QString itemCountMessage(const QString& lastNumber) { return QStringLiteral("ข้อสอบมีจำนวนข้อ") + lastNumber; }

QVector<int> requiredChoices(const Subject& subject) {
    const QString kind = subject.kindUpper();
    if (kind == QLatin1String("T")) return {1, 2};
    if (kind == QLatin1String("S")) return {1};
    if (kind == QLatin1String("O") && subject.choices.trimmed() == QLatin1String("5")) return {1, 2, 3, 4, 5};
    return {1, 2, 3, 4};
}

bool isCompleteItem(const Subject& subject, const NewItem& item) {
    if (!isThreeDigits(item.number) || item.stem.blank) return false;
    for (int k : requiredChoices(subject))
        if (item.choices[static_cast<size_t>(k - 1)].blank) return false;
    return item.picked >= 1 && item.picked <= 5;
}

bool isRichAnswerSubject(int subjectNo) {
    static constexpr std::array<int, 24> kSubjects{4,   17,  30,  45,  68,  80,  94,  107, 108, 111, 114, 115,
                                                   140, 154, 155, 156, 160, 161, 198, 200, 201, 202, 206, 207};
    return std::find(kSubjects.cbegin(), kSubjects.cend(), subjectNo) != kSubjects.cend();
}

QString statisticText(const QString& typed) { return typed.isEmpty() ? QStringLiteral("0") : typed; }

ItemWrite fileModeItem(const Subject& subject, const ContentPaths& paths, const NewItem& item, const QDate& today) {
    ItemWrite w;
    w.number = item.number;
    QMap<int, QVariant>& f = w.fields;
    for (size_t i = 0; i < 5; ++i) {
        const QString path = paths.choice(subject.no, item.number, static_cast<int>(i) + 1);
        w.files.push_back({path, item.choices[i].rtf, true});
        f[kChoiceFields[i]] = path;
    }
    const QString stemPath = paths.stem(subject.no, item.number);
    w.files.push_back({stemPath, item.stem.rtf, true});
    f[item::stem] = stemPath;
    commonFields(item, f);
    f[item::an4] = item.labels[4];
    f[item::correct] = item.picked >= 1 && item.picked <= 5
                           ? QVariant(paths.choice(subject.no, item.number, item.picked))
                           : QVariant(QString());
    f[item::nonum] = item.objectiveNo;
    f[item::objtext] = item.objectiveText;
    f[item::anadate] = item.analysisDate.isEmpty() ? QVariant(today) : QVariant(item.analysisDate);
    f[item::addflag] = 1;
    f[item::richt] = textOrNull(item.passagePath);
    if (item.passageRtf && !item.passagePath.isEmpty()) w.files.push_back({item.passagePath, *item.passageRtf, false});
    return w;
}

ItemWrite plainModeItem(const NewItem& item) {
    ItemWrite w;
    w.number = item.number;
    QMap<int, QVariant>& f = w.fields;
    for (size_t i = 0; i < 4; ++i) f[kChoiceFields[i]] = item.choices[i].text;
    f[item::stem] = item.stem.text;
    commonFields(item, f);
    f[item::correct] =
        item.picked >= 1 && item.picked <= 5 ? item.choices[static_cast<size_t>(item.picked - 1)].text : QString();
    f[item::anadate] = item.analysisDate;
    return w;
}

QString proposedItemNumber(const std::optional<QString>& lastStored, const QString& current) {
    if (!lastStored) return QStringLiteral("001");
    const QString next = nextItemNumber(*lastStored);
    return next.isEmpty() ? current : next;
}

}  // namespace velloq
