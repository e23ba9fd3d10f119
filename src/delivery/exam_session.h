#pragma once

#include <QMap>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "bank/countdown.h"
#include "bank/exam_paper.h"
#include "bank/exam_progress.h"
#include "bank/subject.h"
#include "platform/result.h"

namespace velloq {

struct AppContext;
class AnswerJournal;

// One exam being taken, shared by the question paper and the answer sheets: the positions with their items and
// choice orders (fixed once per exam), the answers given, the countdown, and the run kept in the store so that
// the exam survives a crash. Every answer is written to the store the moment it is given.
//
// With the bank on a server every answer is first written to a journal on the station itself. When the server
// cannot be reached the exam goes on: the answers stay in memory and in the journal, the session says that the
// server is lost, and it tries again every few seconds; when the server is back it writes the last answer of every
// position not yet written (each position holds one answer, so nothing is written twice) and the end of the run.
class ExamSession : public QObject {
    Q_OBJECT

public:
    // Asked once per position of a plain-mode exam: whether to shuffle that position's choices.
    using ShuffleQuestion = std::function<bool(int position)>;

    explicit ExamSession(AppContext& context, QObject* parent = nullptr);
    ~ExamSession() override;

    // Opens the exam of the shared state (subject_no, exam_items, exam_item_count, exam_hours, exam_minutes,
    // shuffle_choices, choice_count) for the examinee of the shared state: reads the items, fixes every position's
    // choice order (or takes those of `resumed`, with its answers and time used), fills shown_choices, answer_key,
    // choice_statistics and accepted_answers, and starts the run in the store. The countdown starts with start().
    Status open(const std::optional<ExamRun>& resumed = std::nullopt, const ShuffleQuestion& askShuffle = {});
    // An unfinished run of the examinee of the shared state for the exam now stored (same subject and items).
    static Result<std::optional<ExamRun>> unfinishedRun(AppContext& context);

    const Subject& subject() const { return m_subject; }
    bool fileMode() const { return m_subject.fileMode(); }
    bool fillIn() const { return m_subject.kindUpper() == QStringLiteral("S"); }
    int choiceCount() const { return m_choiceCount; }
    int positionCount() const { return static_cast<int>(m_positions.size()); }
    // Position index 0 … N − 1.
    const ExamPosition& position(int index) const { return m_positions[static_cast<size_t>(index)]; }
    // The box (0-based) that shows the correct choice at index `index`; -1 when none does.
    int answerKey(int index) const;
    // The labels of choices 1 … 5 (an0 … an3, an4 of the first item of the subject).
    const QStringList& choiceLabels() const { return m_labels; }
    qint64 runId() const { return m_runId; }
    // Whether the exam is being taken: its run is in the store and has not been ended (nor left to be ended when
    // the server is back).
    bool inProgress() const { return m_runId != 0 && !m_finishUnsent; }

    // The answer given at position 1 … N: the box marked ("1" … "5") or the text typed; empty when none.
    QString answer(int position) const { return m_answers.value(position); }
    const QMap<int, QString>& answers() const { return m_answers; }
    // Records an answer (empty: takes it back). The answer is kept even when the store refuses it; the status says
    // why it was not stored. While the server is lost the answer is kept for later and the status is ok as long as
    // the journal holds it.
    Status setAnswer(int position, const QString& answer);

    // Whether the server of the bank could not be reached at the last write, and answers (or the end of the run)
    // wait to be written.
    bool serverLost() const { return m_serverLost; }
    // Positions whose last answer the bank does not hold yet.
    int unsentCount() const { return static_cast<int>(m_unsent.size()); }
    // Tries the server again (the session does so itself every kRetryMs while it is lost).
    void retryServer();
    static constexpr int kRetryMs = 5000;

    // The countdown: starts the one-second tick. The time of day of the start comes from the clock service.
    void start();
    bool isRunning() const { return m_timer.isActive(); }
    bool timeIsUp() const { return m_countdown && m_countdown->isOver(); }
    QString endTimeText() const;
    int remainingSeconds() const;
    // One tick (the timer calls it every second; tests call it after moving the clock).
    void tick();

    // Scores a multiple-choice exam into the shared state: given_answers, answered_item_numbers, item_verdicts
    // (positions 1 … N) and correct_count.
    void scoreChoices();
    // Scores a fill-in exam: item_verdicts and correct_count, each typed answer against the plain texts of the
    // item's own accepted variants (fields 0–3).
    void scoreFillIn();
    // Ends the run: the exam leaves nothing in progress. While the server is lost the end is written when it is
    // back (serverLost() tells).
    Status finish();

signals:
    void ticked(int remainingSeconds);
    void warning();
    void timeUp();
    void answerChanged(int position);
    // The server of the bank was lost (true) or is back with everything written (false).
    void serverLostChanged(bool lost);

private:
    enum class Write { Done, ServerLost, Failed };
    // Runs a write to the bank; a failure because the server went away makes the session lost, not failed.
    Write write(const std::function<Status()>& work, Status* failure = nullptr);
    void loseServer();
    // Keeps the content of every position in memory for the exam, so that the questions show without the server.
    void holdContent();
    // Writes the answers, the time used and the end of the run that wait; the session is lost again when the
    // server fails on the way.
    void writeUnsent();
    // Opens the journal of the run; for a run taken up again, the answers it holds that the bank lacks are taken
    // into the exam and written.
    void openJournal(bool resumed);
    QStringList acceptedTexts(int index) const;
    // Scores every position into the shared state with `judge` (position 1 … N, the answer given).
    void score(const std::function<Verdict(int position, const QString& given)>& judge);

    AppContext& m_ctx;
    Subject m_subject;
    int m_choiceCount = 4;
    std::vector<ExamPosition> m_positions;
    QStringList m_labels;
    QMap<int, QString> m_answers;
    std::optional<Countdown> m_countdown;
    int m_limitSeconds = 0;
    int m_usedBefore = 0;
    int m_lastStoredUse = -1;
    qint64 m_runId = 0;
    QTimer m_timer;
    std::unique_ptr<AnswerJournal> m_journal;  // with the bank on a server only
    std::set<int> m_unsent;
    bool m_finishUnsent = false;
    bool m_serverLost = false;
    QTimer m_retry;
};

}  // namespace velloq
