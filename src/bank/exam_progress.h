#pragma once

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

#include "bank/exam_paper.h"
#include "platform/result.h"

namespace velloq {

class Bank;

// An exam being taken, as the store keeps it so that it survives a crash or a power cut: who takes which exam,
// the choice order of every position, the time used, and every answer given so far.
struct ExamRun {
    qint64 id = 0;
    QString studentCode;
    QString subjectCode;
    QStringList items;           // item numbers in exam order
    QVector<ChoiceOrder> orders;  // per position
    int limitSeconds = 0;
    int usedSeconds = 0;
    QString started;              // date and time of the start, ISO 8601
    QString station;              // the computer it was taken on
    QMap<int, QString> answers;   // by position (1 … N): the box marked ("1" … "5") or the text typed
};

// The runs in progress, each written the moment something happens, in one small transaction.
class ExamProgress {
public:
    explicit ExamProgress(Bank& bank) : m_bank(bank) {}

    // Starts a run: stores it (its answers too, for a run carried over) and returns its identity. Any earlier run
    // of the same examinee and subject is ended first, in the same transaction.
    Result<qint64> start(const ExamRun& run);
    // The run of this examinee and subject left unfinished (the newest when there are several); nullopt when none.
    Result<std::optional<ExamRun>> unfinished(const QString& studentCode, const QString& subjectCode) const;
    // Records the answer at a position (1 … N), replacing the one given before; an empty answer takes it back.
    Status recordAnswer(qint64 run, int position, const QString& answer);
    // Records the time used so far.
    Status recordTime(qint64 run, int usedSeconds);
    // Ends the run: removes it with its answers.
    Status finish(qint64 run);

    // The text form of the choice orders as stored ("0,1,2,3,33;2,0,…").
    static QString ordersText(const QVector<ChoiceOrder>& orders);
    static QVector<ChoiceOrder> ordersFromText(const QString& text);

private:
    Bank& m_bank;
};

}  // namespace velloq
