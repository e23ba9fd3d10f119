// One station of the load test: the same calls the login screen, the answer sheet and the results screen make.
#include <QDateTime>
#include <QMap>
#include <QThread>
#include <chrono>
#include <cstdio>
#include <random>

#include "bank/bank.h"
#include "bank/exam_paper.h"
#include "bank/exam_progress.h"
#include "bank/levels.h"
#include "bank/login_rules.h"
#include "bank/passwords.h"
#include "bank/result_rows.h"
#include "bank/roster.h"
#include "bank/stored_exam.h"
#include "lab_load.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "store/database.h"

namespace velloq::lab {

namespace {

// The station's draws: the same for the same seed and station.
class StationRandom final : public Random {
  public:
    // A seeded mt19937, so the same seed gives the same sequence of draws; `next` is uniform in
    // [0, 1).
    explicit StationRandom(quint32 seed) : m_engine(seed) {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }

  private:
    std::mt19937 m_engine;
};

qint64 wallMicros() {
    using namespace std::chrono;
    // Wall-clock time lets the parent line up operations from different processes; durations come
    // from the steady clock in `timed`.
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

// The timed operations of the station, written out at the end (the parent reads them after the station ends).
class Log {
  public:
    // Runs `f` and logs "op NAME WALL US ok|fail", adding an "error" line on failure. The result
    // must convert to bool and have `message()`, and it is returned unchanged.
    template <typename F>
    auto timed(const char* op, F&& f) {
        const qint64 wall = wallMicros();
        const auto start = std::chrono::steady_clock::now();
        auto result = f();
        const auto took = std::chrono::steady_clock::now() - start;
        const qint64 us = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
        const bool ok = static_cast<bool>(result);
        m_lines << QStringLiteral("op %1 %2 %3 %4")
                       .arg(QLatin1String(op))
                       .arg(wall)
                       .arg(us)
                       .arg(QLatin1String(ok ? "ok" : "fail"));
        if (!ok) m_lines << QStringLiteral("error %1: %2").arg(QLatin1String(op), result.message().simplified());
        return result;
    }
    void line(const QString& text) { m_lines << text; }
    // The log is printed only here, followed by "end CODE", so the parent sees the "end" line even
    // when the station fails.
    int flush(int code) {
        for (const QString& l : m_lines) std::printf("%s\n", l.toUtf8().constData());
        std::printf("end %d\n", code);
        std::fflush(stdout);
        return code;
    }

  private:
    QStringList m_lines;
};

// Blocks until the parent gives the start signal (a line on standard input) to every station at once.
bool waitForStartSignal() {
    // Standard output to a pipe is fully buffered, so the flush is what lets the parent see
    // "ready" right away.
    std::printf("ready\n");
    std::fflush(stdout);
    char buffer[16];
    // fgets returns null at end of input, for example when the parent closes the pipe, and that
    // counts as no signal.
    return std::fgets(buffer, sizeof buffer, stdin) != nullptr;
}

// The login screen's check: the examinee's roster row, the password record and the verdict on the typed
// password, then the stored exam and the class level.
struct Login {
    Examinee examinee;
    StoredExam exam;
    int levelIndex = -1;
};

Result<Login> logIn(Bank& bank, const QString& code) {
    Login out;
    // Two failures are told apart: a failed roster lookup returns its status, while a lookup that
    // succeeds with no match is reported as "no examinee".
    auto found = Roster(bank).find(code);
    if (!found) return found.status();
    if (!found.value()) return Status::error(QStringLiteral("no examinee %1 in the roster").arg(code));
    out.examinee = *found.value();
    auto record = Passwords(bank).read();
    if (!record) return record.status();
    const PasswordRecord& p = record.value();
    const LoginVerdict verdict =
        judgeLogin(QString::fromLatin1(kExamineePassword), p.accessSwitch, p.controllerHash, p.examineeHash);
    if (verdict != LoginVerdict::Examinee) return Status::error(QStringLiteral("login refused for %1").arg(code));
    auto exam = StoredExamRecord(bank).read();
    if (!exam) return exam.status();
    out.exam = exam.value();
    auto levels = ClassLevels(bank).levelNames();
    if (!levels) return levels.status();
    // -1 is the fallback when the room matches no class level, and the next line turns it into an
    // error.
    out.levelIndex = levelIndexFor(out.examinee.room, levels.value(), -1);
    if (out.levelIndex < 0) return Status::error(QStringLiteral("no class level %1").arg(out.examinee.room));
    return out;
}

}  // namespace

int runStation(const Options& options) {
    Log log;
    const LoadedSettings loaded = loadSettings(options.folder);
    const Settings& settings = loaded.settings;
    setPasswordHashCost(settings.passwordHashCost);
    auto opened = log.timed("open", [&] { return Database::open(settings, Database::OpenMode::Existing); });
    if (!opened) {
        // A failed station still prints "ready" and waits, so it goes through the same handshake
        // before its log is printed.
        waitForStartSignal();
        return log.flush(1);
    }
    Database& db = *opened.value();
    Bank bank(db, settings.contentFolder(), settings.contentKey);
    // Seed 1 gives 7919 for station 0 and 7920 for station 1, so each station's draws differ and
    // repeat from run to run; unsigned overflow wraps.
    StationRandom random(options.seed * 7919u + static_cast<quint32>(options.station));
    const QString code = examineeCode(options.station);

    auto login = log.timed("login", [&] { return logIn(bank, code); });
    if (!login) {
        waitForStartSignal();
        return log.flush(1);
    }
    const StoredExam& exam = login.value().exam;
    const int n = static_cast<int>(exam.items.size());

    ExamRun run;
    run.studentCode = code;
    run.subjectCode = exam.subjectCode.value_or(QString());
    run.items = exam.items;
    // Each of the `n` items gets an order of its 4 choices, shuffled only when the stored exam's
    // shuffle is non-zero.
    run.orders = choiceOrders(n, 4, exam.shuffle.value_or(0) != 0, random);
    run.limitSeconds = 3600;
    run.started = QDateTime::currentDateTime().toString(Qt::ISODate);
    run.station = QStringLiteral("station-%1").arg(options.station + 1);
    auto started = log.timed("start", [&] { return ExamProgress(bank).start(run); });
    if (!started) {
        waitForStartSignal();
        return log.flush(1);
    }
    const qint64 runId = started.value();
    log.line(QStringLiteral("run %1").arg(runId));

    // The examinee answers in order and now and then goes back to change an earlier answer; every answer is saved
    // the moment it is given. `given` is what the examinee's screen shows at the end.
    QMap<int, QString> given;
    bool failed = false;
    auto answer = [&](int position) {
        // The box text is one more than the draw, as the examinee would tick it on the sheet.
        const QString box = QString::number(1 + random.below(4));
        const Status s = log.timed("answer", [&] { return ExamProgress(bank).recordAnswer(runId, position, box); });
        if (s)
            given.insert(position, box);
        else
            failed = true;
    };
    for (int position = 1; position <= n; ++position) {
        // The pause is paceMinMs plus a draw bounded by the width of the range plus one.
        QThread::msleep(
            static_cast<unsigned long>(options.paceMinMs + random.below(options.paceMaxMs - options.paceMinMs + 1)));
        answer(position);
        // When the draw `below(10)` is 0, it answers again at an earlier position picked by a
        // second draw; the later save replaces that position's entry in `given`.
        if (position > 1 && random.below(10) == 0) answer(1 + random.below(position - 1));
    }
    for (auto it = given.cbegin(); it != given.cend(); ++it)
        log.line(QStringLiteral("answer %1 %2").arg(it.key()).arg(it.value()));

    // Without the signal no result is stored and the station exits with 1.
    if (!waitForStartSignal()) {
        log.line(QStringLiteral("error no start signal"));
        return log.flush(1);
    }
    // Every station stores its result at this moment.
    ResultRow row;
    row.code = code;
    row.title = login.value().examinee.title;
    row.name = login.value().examinee.name;
    row.number = login.value().examinee.number;
    row.klass = login.value().examinee.room;
    row.subject = run.subjectCode;
    row.full = QString::number(n);
    const QDateTime now = QDateTime::currentDateTime();
    row.date = now.date();
    row.time = now.time();
    std::vector<AttemptAnswer> answers;
    int correct = 0;
    for (int position = 1; position <= n; ++position) {
        AttemptAnswer a;
        a.position = position;
        a.itemNumber = exam.items[position - 1];
        // `key` is where ans0, the correct choice, sits in the order shown. With ans0 at index 2
        // the correct box is "3"; when ans0 is not in the order, `key` is -1 and the answer is
        // never correct.
        a.key = run.orders[position - 1].indexOf(item::ans0);
        // An unanswered position gives an empty answer, which never matches a box number.
        a.answer = given.value(position);
        a.correct = a.key >= 0 && a.answer == QString::number(a.key + 1);
        a.shown = std::vector<int>(run.orders[position - 1].cbegin(), run.orders[position - 1].cend());
        if (a.correct) ++correct;
        answers.push_back(a);
    }
    row.score = QString::number(correct);
    auto stored = log.timed("result", [&] { return ResultTables(bank).store(login.value().levelIndex, row, answers); });
    if (stored) log.line(QStringLiteral("attempt %1 %2").arg(login.value().levelIndex).arg(stored.value()));
    // The station exits with 0 only when its result was stored and every answer save succeeded.
    return log.flush(stored && !failed ? 0 : 1);
}

}  // namespace velloq::lab
