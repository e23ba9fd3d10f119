/*
 * Runs one examinee's sitting of an exam. open builds the positions and choice orders from the
 * shared state and the bank, fills the shared state's per-position tables, and starts or resumes a
 * run in the store; start begins the countdown. setAnswer and tick write answers and time used to
 * the store as they happen, score puts the results into the shared state, and finish closes the
 * run. Every store write goes through write, which tells a lost server from other failures by the
 * bank's loss counter. After a loss, answers wait in m_unsent and the local journal, and the retry
 * timer replays them with the time used and any pending finish.
 */
#include "delivery/exam_session.h"

#include <QDateTime>
#include <QSysInfo>

#include <functional>

#include "bank/answer_journal.h"
#include "bank/bank.h"
#include "bank/items.h"
#include "bank/stored_exam.h"
#include "content/content_file.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "richtext/rtf.h"
#include "store/schema.h"
#include "ui/app_context.h"
#include "ui/shared_state.h"

namespace velloq {

namespace {

// The item numbers of the exam: the first exam_item_count entries (the hand-over leaves an empty one after them).
QStringList examNumbers(const SharedState& st) {
    // A negative count gives an empty list. The count 3 over ["12", "7", "", …] gives ["12", "7"]
    // once the trailing empty entry is dropped.
    QStringList out = st.exam_items.mid(0, std::max(st.exam_item_count, 0));
    while (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
    return out;
}

QString textOf(const QVariant& v) { return v.isValid() ? v.toString() : QString(); }

// An item number as a plain number ("007" gives "7"); a number that is not one stays as it is.
QString plainNumber(const QString& number) {
    // " 12 " gives "12"; a number that does not parse, such as "A3", is returned untouched, spaces
    // and all.
    bool ok = false;
    const int n = number.trimmed().toInt(&ok);
    return ok ? QString::number(n) : number;
}

QString badTimeMessage(const QString& hours, const QString& minutes) {
    return QStringLiteral("เวลาสอบที่บันทึกไว้ (%1 ชั่วโมง %2 นาที) ใช้ไม่ได้ กรุณาให้อาจารย์บันทึกข้อสอบใหม่")
        .arg(hours, minutes);
}

}  // namespace

// The countdown ticks every second, and the retry timer runs only while the server is lost.
ExamSession::ExamSession(AppContext& context, QObject* parent) : QObject(parent), m_ctx(context) {
    m_timer.setInterval(1000);
    connect(&m_timer, &QTimer::timeout, this, &ExamSession::tick);
    m_retry.setInterval(kRetryMs);
    connect(&m_retry, &QTimer::timeout, this, &ExamSession::retryServer);
}

// Releases the content that holdContent asked the bank to hold.
ExamSession::~ExamSession() { m_ctx.bank->content().release(); }

// A store error and "no run" are both returned as they are. A run whose item list differs from the
// exam stored now counts as no run.
Result<std::optional<ExamRun>> ExamSession::unfinishedRun(AppContext& context) {
    const SharedState& st = *context.state;
    auto run = ExamProgress(*context.bank).unfinished(st.student_code, st.subject_code);
    if (!run || !run.value()) return run;
    // A run of an exam saved before the one stored now is not this exam.
    if (run.value()->items != examNumbers(st)) return std::optional<ExamRun>();
    return run;
}

// Nothing in the shared state changes until the subject, items, item numbers and time all pass
// their checks. For example, 1 hour 30 minutes gives a limit of 5400 seconds. Five choices apply
// only when the stored count is "5" in file mode; otherwise there are four.
Status ExamSession::open(const std::optional<ExamRun>& resumed, const ShuffleQuestion& askShuffle) {
    SharedState& st = *m_ctx.state;
    auto subject = loadSubject(*m_ctx.bank, st.subject_no);
    if (!subject) return subject.status();
    m_subject = subject.value();
    auto items = SubjectItems(*m_ctx.bank, m_subject).list();
    if (!items) return items.status();
    const QStringList numbers = examNumbers(st);
    if (numbers.isEmpty()) return Status::error(QStringLiteral("ข้อสอบที่บันทึกไว้ไม่มีข้อสอบสักข้อ กรุณาให้อาจารย์เลือกข้อสอบและบันทึกใหม่"));
    const auto time = checkExamTime(st.exam_hours, st.exam_minutes);
    if (!time) return Status::error(badTimeMessage(st.exam_hours, st.exam_minutes));
    m_limitSeconds = time.value().hours * 3600 + time.value().minutes * 60;
    m_choiceCount = st.choice_count.trimmed() == QStringLiteral("5") && fileMode() ? 5 : 4;

    QVector<ChoiceOrder> orders;
    // A resumed run keeps its stored orders, so every choice stands where the examinee last saw
    // it.
    if (resumed) {
        orders = resumed->orders;
    } else if (!fileMode()) {
        // Plain mode: four choices, shuffled position by position as the controller answers.
        for (int p = 1; p <= numbers.size(); ++p) {
            // With no askShuffle callback, no position is shuffled. shuffle_choices is overwritten
            // for each position (1 means shuffled, 2 not), so only the last position's value
            // remains.
            const bool shuffle = askShuffle && askShuffle(p);
            st.shuffle_choices = shuffle ? 1 : 2;
            orders << choiceOrder(4, shuffle, *m_ctx.random);
        }
    } else {
        // A fill-in exam is never shuffled, whatever shuffle_choices says.
        const bool shuffle = st.shuffle_choices == 1 && !fillIn();
        orders = choiceOrders(static_cast<int>(numbers.size()), m_choiceCount, shuffle, *m_ctx.random);
    }
    m_positions = examPositions(items.value(), numbers, orders, m_choiceCount);
    holdContent();

    // The choice labels come from the first item of the subject's list, not from the exam's first
    // position.
    const Item* first = items.value().empty() ? nullptr : &items.value().front();
    m_labels.clear();
    for (int f : {item::an0, item::an1, item::an2, item::an3, item::an4})
        m_labels << (first ? textOf(first->field(f)) : QString());

    // Each table is rebuilt with one entry per position, in 0-based order. A position with no key
    // gets an empty string, and each statistics list holds ten fields.
    const int n = positionCount();
    st.shown_choices.clear();
    st.answer_key = QStringList();
    st.choice_statistics.clear();
    st.accepted_answers.clear();
    for (int i = 0; i < n; ++i) {
        const ExamPosition& p = m_positions[static_cast<size_t>(i)];
        st.shown_choices << p.order;
        const int key = answerKey(i);
        st.answer_key << (key >= 0 ? QString::number(key) : QString());
        QStringList stats;
        for (int f : {item::pbi1, item::p1, item::pbi2, item::p2, item::pbi3, item::p3, item::pbi4, item::p4,
                      item::pbi5, item::p5})
            stats << (p.item ? textOf(p.item->field(f)) : QString());
        st.choice_statistics << stats;
        QStringList accepted;
        for (int f : {item::ans0, item::ans1, item::ans2, item::ans3})
            accepted << (p.item ? textOf(p.item->field(f)) : QString());
        st.accepted_answers << accepted;
    }

    m_answers.clear();
    // A resumed run keeps its own limit when that limit is positive. Stored answers outside 1 … n
    // are dropped.
    if (resumed) {
        m_runId = resumed->id;
        m_usedBefore = resumed->usedSeconds;
        m_limitSeconds = resumed->limitSeconds > 0 ? resumed->limitSeconds : m_limitSeconds;
        for (auto it = resumed->answers.cbegin(); it != resumed->answers.cend(); ++it)
            if (it.key() >= 1 && it.key() <= n) m_answers.insert(it.key(), it.value());
        openJournal(true);
        return Status::ok();
    }
    ExamRun run;
    run.studentCode = st.student_code;
    run.subjectCode = st.subject_code;
    run.items = numbers;
    run.orders = orders;
    run.limitSeconds = m_limitSeconds;
    run.started = m_ctx.clock->now().toString(Qt::ISODate);
    run.station = QSysInfo::machineHostName();
    auto started = ExamProgress(*m_ctx.bank).start(run);
    if (!started) return started.status();
    m_runId = started.value();
    m_usedBefore = 0;
    openJournal(false);
    return Status::ok();
}

// Collects every content path the exam's items refer to; file mode adds the stem and answer
// fields.
void ExamSession::holdContent() {
    QStringList stored;
    for (const ExamPosition& p : m_positions) {
        if (!p.item) continue;
        std::vector<int> fields{item::richt, item::pic1, item::pic2, item::pic3, item::pic4, item::pic5};
        if (fileMode()) fields.insert(fields.end(), {item::stem, item::ans0, item::ans1, item::ans2, item::ans3, item::ans4});
        for (int f : fields)
            if (const QString path = textOf(p.item->field(f)); !path.isEmpty()) stored << path;
    }
    m_ctx.bank->content().hold(stored);
}

// A journal exists only for a bank on a server with settings present. Otherwise m_journal stays
// null and setAnswer skips it.
void ExamSession::openJournal(bool resumed) {
    m_journal.reset();
    m_unsent.clear();
    const Bank& bank = *m_ctx.bank;
    if (!bank.onServer() || !m_ctx.settings) return;
    const SharedState& st = *m_ctx.state;
    m_journal = std::make_unique<AnswerJournal>(AnswerJournal::folderOf(m_ctx.settings->programFolder),
                                                JournalRun{bank.location(), m_runId, st.student_code, st.subject_code});
    if (!resumed) {
        m_journal->discard();  // a journal of another bank's run under the same number
        return;
    }
    // The station wrote these while the server was away and then stopped before the server came back.
    const auto kept = m_journal->answers();
    if (!kept) return;
    for (auto it = kept.value().cbegin(); it != kept.value().cend(); ++it) {
        // Skips positions outside the exam and answers the run already holds. An empty journal
        // entry removes the answer, and every change is queued for the store.
        if (it.key() < 1 || it.key() > positionCount() || m_answers.value(it.key()) == it.value()) continue;
        if (it.value().isEmpty())
            m_answers.remove(it.key());
        else
            m_answers.insert(it.key(), it.value());
        m_unsent.insert(it.key());
    }
    if (!m_unsent.empty()) writeUnsent();
}

// Compares the bank's server-loss count before and after the work. For example, 3 before and 4
// after gives ServerLost and starts the retry. *failure is set only for Failed.
ExamSession::Write ExamSession::write(const std::function<Status()>& work, Status* failure) {
    const int losses = m_ctx.bank->serverLosses();
    Status s = work();
    if (s) return Write::Done;
    if (m_ctx.bank->serverLosses() != losses) {
        loseServer();
        return Write::ServerLost;
    }
    if (failure) *failure = s;
    return Write::Failed;
}

// The retry timer starts on every loss, but serverLostChanged is emitted only on the change from
// found to lost.
void ExamSession::loseServer() {
    if (!m_retry.isActive()) m_retry.start();
    if (m_serverLost) return;
    m_serverLost = true;
    emit serverLostChanged(true);
}

void ExamSession::retryServer() {
    if (m_serverLost) writeUnsent();
}

// Replays the queued answers first, then the time used, then any pending finish. The first
// ServerLost stops the replay with the rest still queued. Only a replay that gets through all
// three stops the retry and reports the server back.
void ExamSession::writeUnsent() {
    ExamProgress progress(*m_ctx.bank);
    if (m_runId != 0) {
        for (auto it = m_unsent.begin(); it != m_unsent.end();) {
            const int position = *it;
            const Write w = write([&] { return progress.recordAnswer(m_runId, position, m_answers.value(position)); });
            if (w == Write::ServerLost) return;
            // An answer the bank refuses for another reason is not tried forever; the journal still holds it.
            it = m_unsent.erase(it);
        }
        if (m_countdown) {
            const int used = m_countdown->usedSeconds(m_ctx.clock->monotonicMs());
            if (write([&] { return progress.recordTime(m_runId, used); }) == Write::ServerLost) return;
            m_lastStoredUse = used;
        }
        if (m_finishUnsent) {
            const Write w = write([&] { return progress.finish(m_runId); });
            if (w == Write::ServerLost) return;
            m_finishUnsent = false;
            // A finish refused for a reason other than the server is not tried again, but m_runId
            // is kept.
            if (w == Write::Done) {
                m_runId = 0;
                if (m_journal) m_journal->discard();
            }
        }
    }
    m_retry.stop();
    if (!m_serverLost) return;
    m_serverLost = false;
    emit serverLostChanged(false);
}

// index is 0-based; an index outside the positions gives -1.
int ExamSession::answerKey(int index) const {
    if (index < 0 || index >= positionCount()) return -1;
    return velloq::answerKey(m_positions[static_cast<size_t>(index)]);
}

// Positions outside 1 … positionCount() are ignored, and an empty answer clears the position.
// answerChanged fires before any store write, so the page shows the mark even when the write
// fails. The journal is written first. While the server is lost the store is not tried; the answer
// stays in m_unsent, and the call succeeds if the journal kept it.
Status ExamSession::setAnswer(int position, const QString& answer) {
    if (position < 1 || position > positionCount()) return Status::ok();
    if (answer.isEmpty())
        m_answers.remove(position);
    else
        m_answers.insert(position, answer);
    emit answerChanged(position);
    if (m_runId == 0) return Status::ok();
    const Status kept = m_journal ? m_journal->record(position, answer) : Status::ok();
    m_unsent.insert(position);
    Status failure = Status::ok();
    const Write w = m_serverLost ? Write::ServerLost : write([&] {
        return ExamProgress(*m_ctx.bank).recordAnswer(m_runId, position, answer);
    }, &failure);
    if (w != Write::ServerLost) m_unsent.erase(position);
    if (w == Write::Done || (w == Write::ServerLost && kept)) return Status::ok();
    if (w == Write::ServerLost)
        return Status::error(QStringLiteral("ติดต่อเครื่องแม่ข่ายไม่ได้ และเก็บคำตอบข้อ %1 ไว้ในเครื่องนี้ไม่ได้ "
                                            "(คำตอบยังอยู่บนหน้าจอ อย่าปิดโปรแกรม): %2")
                                 .arg(position)
                                 .arg(kept.message()));
    return Status::error(QStringLiteral("บันทึกคำตอบข้อ %1 ลงคลังข้อสอบไม่ได้ (คำตอบยังอยู่บนหน้าจอ): %2")
                             .arg(position)
                             .arg(failure.message()));
}

// The countdown resumes from the time used before. The timer runs only if time is left, and the
// immediate tick emits ticked, and timeUp when no time is left, at once.
void ExamSession::start() {
    m_countdown.emplace(m_limitSeconds, m_usedBefore, m_ctx.clock->monotonicMs(), m_ctx.clock->time());
    m_lastStoredUse = m_usedBefore;
    if (!m_countdown->isOver()) m_timer.start();
    tick();
}

QString ExamSession::endTimeText() const { return m_countdown ? m_countdown->endTimeText() : QString(); }

// Before start, the remaining time is the limit minus the time used before.
int ExamSession::remainingSeconds() const {
    return m_countdown ? m_countdown->remainingSeconds(m_ctx.clock->monotonicMs()) : m_limitSeconds - m_usedBefore;
}

void ExamSession::tick() {
    if (!m_countdown) return;
    const qint64 now = m_ctx.clock->monotonicMs();
    const bool wasOver = m_countdown->isOver();
    const Countdown::Tick t = m_countdown->tick(now);
    const int used = m_countdown->usedSeconds(now);
    // The time used goes to the store as it passes: a crash costs the examinee at most a second or two. While the
    // server is lost the retry writes it.
    if (m_runId != 0 && !m_serverLost && used != m_lastStoredUse &&
        write([&] { return ExamProgress(*m_ctx.bank).recordTime(m_runId, used); }) == Write::Done)
        m_lastStoredUse = used;
    emit ticked(m_countdown->remainingSeconds(now));
    if (t.warn) emit warning();
    // Time is up either when the tick reports it or when the countdown went over during this tick.
    if (t.timeUp || (m_countdown->isOver() && !wasOver)) {
        m_timer.stop();
        emit timeUp();
    }
}

// The lists have n + 1 entries and index 0 is unused, so position pos sits at index pos; n = 3
// gives 4 entries. A blank answer is stored as a single space.
void ExamSession::score(const std::function<Verdict(int position, const QString& given)>& judge) {
    SharedState& st = *m_ctx.state;
    const int n = positionCount();
    st.given_answers = QStringList(n + 1);
    st.answered_item_numbers = QStringList(n + 1);
    st.item_verdicts = QStringList(n + 1);
    st.correct_count = 0;
    for (int pos = 1; pos <= n; ++pos) {
        const ExamPosition& p = m_positions[static_cast<size_t>(pos - 1)];
        const QString given = m_answers.value(pos);
        st.given_answers[pos] = given.isEmpty() ? QStringLiteral(" ") : given;
        st.answered_item_numbers[pos] = plainNumber(p.number);
        // A position whose item is gone has nothing to answer: it counts as not answered.
        const Verdict v = p.item ? judge(pos, given) : Verdict::NotAnswered;
        st.item_verdicts[pos] = verdictText(pos, v);
        if (v == Verdict::Correct) ++st.correct_count;
    }
}

void ExamSession::scoreChoices() {
    score([this](int pos, const QString& given) {
        bool ok = false;
        // The answer "2" gives element 1; an empty answer gives -1, which choiceVerdict receives
        // as no mark.
        const int marked = given.toInt(&ok) - 1;
        return choiceVerdict(ok ? marked : -1, answerKey(pos - 1));
    });
}

// Plain mode returns the stored texts. File mode treats them as content paths, reads the RTF and
// converts it to plain text, and content that cannot be read is skipped.
QStringList ExamSession::acceptedTexts(int index) const {
    const ExamPosition& p = m_positions[static_cast<size_t>(index)];
    QStringList out;
    if (!p.item) return out;
    for (int f : {item::ans0, item::ans1, item::ans2, item::ans3}) {
        const QString stored = textOf(p.item->field(f));
        if (stored.isEmpty()) continue;
        if (!fileMode()) {
            out << stored;
            continue;
        }
        auto rtf = m_ctx.bank->content().readContent(stored, m_ctx.bank->contentKey());
        if (rtf) out << rtf::plainText(rtf.value());
    }
    return out;
}

void ExamSession::scoreFillIn() {
    score([this](int pos, const QString& typed) { return fillInVerdict(typed, acceptedTexts(pos - 1)); });
}

// Stops the countdown first. With no run, or with the finish left pending while the server is
// lost, this returns ok. A refused finish returns its failure and keeps m_runId.
Status ExamSession::finish() {
    m_timer.stop();
    if (m_runId == 0) return Status::ok();
    if (m_serverLost) {
        m_finishUnsent = true;
        return Status::ok();
    }
    Status failure = Status::ok();
    switch (write([&] { return ExamProgress(*m_ctx.bank).finish(m_runId); }, &failure)) {
        case Write::Done:
            m_runId = 0;
            if (m_journal) m_journal->discard();
            return Status::ok();
        case Write::ServerLost:
            m_finishUnsent = true;
            return Status::ok();
        case Write::Failed:
            break;
    }
    return failure;
}

}  // namespace velloq
