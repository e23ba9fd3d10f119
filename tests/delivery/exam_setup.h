#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "bank/subject.h"
#include "platform/result.h"

namespace velloq {
class Bank;
class ScreenHost;
struct SharedState;
}  // namespace velloq

namespace velloq::test {

class TempStore;

// "007" for 7.
QString itemNumber(int n);
QStringList itemNumbers(int first, int last);

// The canonical RTF of a plain text (Thai included), as a rich-text box saves it.
QByteArray rtfOf(const QString& text);

// A subject added to `book`.
Subject addExamSubject(TempStore& store, int no, const QString& code, const QString& kind,
                       const QString& choices = QStringLiteral("5"));

// An item as the add screen stores it. File mode: the stem and choices in enciphered content files, the passage in
// a plain RTF file of the content folder; plain mode: the texts in the record. An empty choice is a Null field;
// `pictures` are paths of picture files (an empty one is a Null field).
struct TestItem {
    QString number;
    QString stem;
    QStringList choices;
    int correct = 1;
    QString passage;
    QStringList pictures;
    QStringList labels;  // an0 … an4; Null when not given
};
Status addExamItem(Bank& bank, const Subject& subject, const TestItem& item);
// Items `first` … `last` with texts naming them: stem "โจทย์ข้อ N", choice k "ตัวเลือก k ของข้อ N".
Status addNamedItems(Bank& bank, const Subject& subject, int first, int last, int choices = 5);
QString stemText(int n);
QString choiceText(int k, int n);

// The shared state as login and the main menu leave it for the person about to take the stored exam (examinee
// 12345 unless `controller`), with the controller password's hash as the store keeps it.
void prepareExam(SharedState& st, Bank& bank, const Subject& subject, const QStringList& numbers,
                 const QString& hours = QStringLiteral("1"), const QString& minutes = QStringLiteral("30"),
                 int shuffle = 0, bool controller = false);

}  // namespace velloq::test
