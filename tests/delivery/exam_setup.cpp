/*
 * Builds exam fixtures for the delivery tests. Item numbers are zero-padded strings, and texts are
 * turned into RTF. Subjects are added to a temporary store, and items are written through
 * SubjectItems, either as record fields or as content files, depending on the subject's file mode.
 * addNamedItems generates numbered texts and feeds them to addExamItem. prepareExam fills the
 * shared state for one person about to take the exam, reading the controller hash from the bank's
 * passwords.
 */
#include "exam_setup.h"

#include <QTextDocument>

#include "bank/bank.h"
#include "bank/items.h"
#include "bank/passwords.h"
#include "richtext/rtf.h"
#include "store/schema.h"
#include "temp_store.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq::test {

// Width 3 is a minimum: 7 gives "007", 1234 stays "1234".
QString itemNumber(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

QStringList itemNumbers(int first, int last) {
    QStringList out;
    // Counts up or down: itemNumbers(3, 1) gives "003", "002", "001", and equal bounds give one
    // number.
    for (int n = first; first <= last ? n <= last : n >= last; n += first <= last ? 1 : -1) out << itemNumber(n);
    return out;
}

QByteArray rtfOf(const QString& text) {
    QTextDocument doc;
    doc.setPlainText(text);
    return rtf::write(doc);
}

Subject addExamSubject(TempStore& store, int no, const QString& code, const QString& kind, const QString& choices) {
    // The store also gets the fixed level "ม.1" and "T"; the returned Subject carries only number,
    // code, kind and choices.
    store.addSubject(no, code, QStringLiteral("ม.1"), kind, QStringLiteral("T"), choices);
    Subject s;
    s.no = no;
    s.nameCode = code;
    s.kind = kind;
    s.choices = choices;
    return s;
}

Status addExamItem(Bank& bank, const Subject& subject, const TestItem& item) {
    const ContentPaths& paths = bank.paths();
    ItemWrite w;
    w.number = item.number;
    w.fields.insert(item::no1, item.number);
    const bool files = subject.fileMode();
    // Empty text adds no field. Plain mode stores the text itself; file mode stores the path and
    // queues an RTF file, enciphered unless told otherwise.
    auto put = [&](int field, const QString& path, const QString& text, bool enciphered = true) {
        if (text.isEmpty()) return;
        if (!files) {
            w.fields.insert(field, text);
            return;
        }
        w.fields.insert(field, path);
        w.files.push_back({path, rtfOf(text), enciphered});
    };
    put(item::stem, paths.stem(subject.no, item.number), item.stem);
    const int choiceFields[] = {item::ans0, item::ans1, item::ans2, item::ans3, item::ans4};
    // Only the first five choices are written; k is 1-based for the paths and 0-based for the
    // field table.
    for (int k = 1; k <= item.choices.size() && k <= 5; ++k)
        put(choiceFields[k - 1], paths.choice(subject.no, item.number, k), item.choices[k - 1]);
    // The correct field copies the chosen answer's field, text in plain mode or path in file mode;
    // a value outside 1 to the choice count leaves it unset.
    if (item.correct >= 1 && item.correct <= item.choices.size())
        w.fields.insert(item::correct, w.fields.value(choiceFields[item.correct - 1]));
    // The passage always goes to an unenciphered file, whatever the subject's mode.
    if (!item.passage.isEmpty()) {
        const QString path = paths.passage(subject.no, item.number);
        w.fields.insert(item::richt, path);
        w.files.push_back({path, rtfOf(item.passage), false});
    }
    const int pictureFields[] = {item::pic1, item::pic2, item::pic3, item::pic4, item::pic5};
    // Empty picture paths are skipped, while labels are inserted even when empty.
    for (int k = 0; k < item.pictures.size() && k < 5; ++k)
        if (!item.pictures[k].isEmpty()) w.fields.insert(pictureFields[k], item.pictures[k]);
    const int labelFields[] = {item::an0, item::an1, item::an2, item::an3, item::an4};
    for (int k = 0; k < item.labels.size() && k < 5; ++k) w.fields.insert(labelFields[k], item.labels[k]);
    return SubjectItems(bank, subject).add(w);
}

QString stemText(int n) { return QStringLiteral("โจทย์ข้อ %1").arg(n); }
QString choiceText(int k, int n) { return QStringLiteral("ตัวเลือก %1 ของข้อ %2").arg(k).arg(n); }

Status addNamedItems(Bank& bank, const Subject& subject, int first, int last, int choices) {
    for (int n = first; n <= last; ++n) {
        TestItem item;
        item.number = itemNumber(n);
        item.stem = stemText(n);
        for (int k = 1; k <= choices; ++k) item.choices << choiceText(k, n);
        // Item 7 with five choices gets 7 % 5 + 1 = 3.
        item.correct = (n % choices) + 1;
        // Stops at the first failure; items already added stay stored.
        if (Status s = addExamItem(bank, subject, item); !s) return s;
    }
    return Status::ok();
}

void prepareExam(SharedState& st, Bank& bank, const Subject& subject, const QStringList& numbers, const QString& hours,
                 const QString& minutes, int shuffle, bool controller) {
    // If the passwords cannot be read, the controller password is left empty.
    auto passwords = Passwords(bank).read();
    st.controller_password = passwords ? passwords.value().controllerHash : QString();
    st.user_role = controller;
    st.student_code = controller ? QString() : QStringLiteral("12345");
    st.student_name = controller ? QString() : QStringLiteral("สมชาย ใจดี");
    st.subject_no = subject.no;
    st.subject_code = st.exam_subject_code = subject.nameCode;
    st.choice_count = subject.choices;
    st.exam_items = numbers;
    // A trailing empty entry follows the numbers, while the count excludes it: three numbers give
    // four entries and a count of 3.
    st.exam_items << QString();
    st.exam_item_count = static_cast<int>(numbers.size());
    // The same hours and minutes go to both the exam and the set fields.
    st.exam_hours = st.set_hours = hours;
    st.exam_minutes = st.set_minutes = minutes;
    st.shuffle_choices = shuffle;
}

}  // namespace velloq::test
