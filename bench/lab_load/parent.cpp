// The parent of the load test: starts the stations, gives them the shared start signal for the result store,
// collects their timings and checks the store afterwards.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMap>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "lab_bank.h"
#include "lab_load.h"
#include "store/schema.h"

namespace velloq::lab {

namespace {

// What one station wrote.
struct StationReport {
    // Stays -1 when the station did not end normally, for example when it crashed.
    int exitCode = -1;
    bool ended = false;  // wrote its last line
    // The station's exam run id. It stays 0 when no "run" line came, and then checkStore counts
    // every shown answer as lost.
    qint64 run = 0;
    QMap<int, QString> answers;  // the answers its examinee gave, as the screen shows them at the end
    int levelIndex = -1;
    // Stays 0 unless an "attempt" line reported a stored result; runParent counts the stations
    // whose attempt is above 0.
    int attempt = 0;
    QStringList errors;
};

struct Timing {
    // The wall-clock start in microseconds since the epoch, which places operations from all
    // stations on one timeline; `us` is the duration, measured with the station's steady clock.
    qint64 wallStartUs = 0;
    qint64 us = 0;
};

struct OperationFigures {
    std::vector<Timing> timings;
    int failed = 0;
};

// Fields are split on single spaces, and each kind of line must have its exact field count,
// otherwise it is ignored. "op answer 12000 5321 ok" adds the timing (12000, 5321) under "answer",
// while the same line ending in "fail" only adds to that operation's failed count.
void readStationLine(const QString& line, StationReport* report, std::map<QString, OperationFigures>* ops) {
    const QStringList f = line.split(u' ');
    if (f.isEmpty()) return;
    if (f[0] == QLatin1String("op") && f.size() == 5) {
        OperationFigures& op = (*ops)[f[1]];
        if (f[4] == QLatin1String("ok"))
            op.timings.push_back({f[2].toLongLong(), f[3].toLongLong()});
        else
            ++op.failed;
    } else if (f[0] == QLatin1String("run") && f.size() == 2) {
        report->run = f[1].toLongLong();
    } else if (f[0] == QLatin1String("answer") && f.size() == 3) {
        report->answers.insert(f[1].toInt(), f[2]);
    } else if (f[0] == QLatin1String("attempt") && f.size() == 3) {
        report->levelIndex = f[1].toInt();
        report->attempt = f[2].toInt();
    } else if (f[0] == QLatin1String("error")) {
        // `mid(6)` drops the "error " prefix and keeps the rest of the line unsplit.
        report->errors << line.mid(6);
    } else if (f[0] == QLatin1String("end")) {
        report->ended = true;
    }
}

// The value at or below which p % of the sorted values lie (nearest rank).
double percentileMs(const std::vector<qint64>& sortedUs, double p) {
    if (sortedUs.empty()) return 0;
    // With 40 values and p = 95, ceil(38.0) = 38, which is index 37. With 5 values and p = 50,
    // ceil(2.5) = 3, the third smallest. The clamp makes p = 0 give the first value.
    const size_t rank = static_cast<size_t>(std::ceil(p / 100.0 * static_cast<double>(sortedUs.size())));
    return sortedUs[std::clamp<size_t>(rank, 1, sortedUs.size()) - 1] / 1000.0;
}

void printFigures(const std::map<QString, OperationFigures>& ops) {
    std::printf("%-14s %7s %9s %9s %9s %9s %10s %7s\n", "operation", "count", "p50 ms", "p95 ms", "p99 ms", "max ms",
                "ops/s", "failed");
    // Operations are printed in this fixed order. An operation no station reported is skipped, and
    // a key not in this list is never printed.
    const std::pair<const char*, const char*> order[] = {{"open", "open store"},
                                                         {"login", "login"},
                                                         {"start", "exam start"},
                                                         {"answer", "answer save"},
                                                         {"result", "result store"}};
    for (const auto& [key, label] : order) {
        const auto it = ops.find(QString::fromLatin1(key));
        if (it == ops.end()) continue;
        const OperationFigures& op = it->second;
        std::vector<qint64> us;
        qint64 first = 0, last = 0;
        for (const Timing& t : op.timings) {
            us.push_back(t.us);
            // 0 means "not set yet"; after the first timing, `first` is the earliest start.
            first = first == 0 ? t.wallStartUs : std::min(first, t.wallStartUs);
            last = std::max(last, t.wallStartUs + t.us);
        }
        std::sort(us.begin(), us.end());
        // Throughput over the span from the first start to the last end of the operation, all stations together.
        const double span = static_cast<double>(last - first) / 1e6;
        const double rate = span > 0 ? static_cast<double>(us.size()) / span : 0;
        std::printf("%-14s %7zu %9.1f %9.1f %9.1f %9.1f %10.1f %7d\n", label, us.size(), percentileMs(us, 50),
                    percentileMs(us, 95), percentileMs(us, 99), us.empty() ? 0.0 : us.back() / 1000.0, rate, op.failed);
    }
}

struct StoreCheck {
    int saved = 0;           // answers the stations' screens show
    int stored = 0;          // rows of exam_run_answer of their runs
    int lost = 0;            // shown but missing or different in the store
    int extra = 0;           // stored rows beyond one per answered position
    int duplicates = 0;      // attempt numbers stored more than once for one examinee and subject
    int results = 0;         // result rows stored
    int attemptAnswers = 0;  // rows of result_answer
    QStringList errors;
};

// For each station it compares the answers its screen showed with the exam_run_answer rows of its
// run, expecting one row per position. A position stored as ["2","4"] while "2" was shown adds 1
// to `extra` and 1 to `lost`, because the stored list differs from the single shown answer.
StoreCheck checkStore(Database& db, const std::vector<StationReport>& reports) {
    StoreCheck c;
    for (const StationReport& r : reports) {
        c.saved += static_cast<int>(r.answers.size());
        if (r.run == 0) {
            c.lost += static_cast<int>(r.answers.size());
            continue;
        }
        QMap<int, QStringList> stored;
        Status s = db.query(QStringLiteral("SELECT position, answer FROM exam_run_answer WHERE run_id = ?"), {r.run},
                            [&](const QVariantList& row) { stored[row[0].toInt()] << row[1].toString(); });
        // A failed query is noted and the check goes on with whatever rows arrived.
        if (!s) c.errors << s.message();
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            c.stored += static_cast<int>(it.value().size());
            c.extra += static_cast<int>(it.value().size()) - 1;
        }
        for (auto it = r.answers.cbegin(); it != r.answers.cend(); ++it)
            if (stored.value(it.key()) != QStringList{it.value()}) ++c.lost;
    }
    // Each level's result table is grouped by std_code, std_subject and tota. A group of 3
    // identical rows adds 2 to `duplicates`.
    for (int level = 0; level < kLevelCount; ++level) {
        const QString table = resultTableName(level);
        Status s = db.query(QStringLiteral("SELECT std_code, std_subject, tota, COUNT(*) FROM %1 "
                                           "GROUP BY std_code, std_subject, tota HAVING COUNT(*) > 1")
                                .arg(table),
                            {}, [&](const QVariantList& row) { c.duplicates += row[3].toInt() - 1; });
        if (!s) c.errors << s.message();
        c.results += db.countRows(table);
    }
    c.attemptAnswers = db.countRows(QStringLiteral("result_answer"));
    return c;
}

}  // namespace

int runParent(const Options& options) {
    std::printf("lab_load: %d stations, %d items, answers every %d-%d ms (seed %u), %d cores\n", options.stations,
                options.items, options.paceMinMs, options.paceMaxMs, options.seed, QThread::idealThreadCount());
    // The header is flushed so it shows before the setup, which can take a while.
    std::fflush(stdout);
    LabBank bank;
    bool skip = false;
    if (Status s = bank.create(options, &skip); !s) {
        std::printf("%s: %s\n", skip ? "SKIP" : "FAILED", qPrintable(s.message()));
        std::fflush(stdout);
        // 77 is the code test runners such as CTest can be told to treat as a skip.
        return skip ? 77 : 1;
    }
    std::printf("store: %s\n", qPrintable(bank.describe()));
    std::fflush(stdout);

    QElapsedTimer wall;
    wall.start();
    std::vector<std::unique_ptr<QProcess>> children;
    for (int i = 0; i < options.stations; ++i) {
        auto p = std::make_unique<QProcess>();
        // The children's standard error goes straight to this process's; their standard output is
        // captured to be parsed.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Each child gets only its index, the folder, the pace and the seed. It reads everything
        // else from the INI in the folder and the stored exam.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--station"), QString::number(i), QStringLiteral("--folder"), bank.folder(),
                  QStringLiteral("--pace-ms"), QStringLiteral("%1,%2").arg(options.paceMinMs).arg(options.paceMaxMs),
                  QStringLiteral("--seed"), QString::number(options.seed)});
        children.push_back(std::move(p));
    }
    // Every station answers, then waits: the start signal goes to all of them at once when the last is ready.
    std::vector<QStringList> early(children.size());
    // Stations are waited for one after another. The loop for a station ends at "ready" or when
    // its process has stopped; otherwise it waits up to a second for output and checks again.
    for (size_t i = 0; i < children.size(); ++i) {
        QProcess& p = *children[i];
        for (;;) {
            if (p.canReadLine()) {
                const QString line = QString::fromUtf8(p.readLine()).trimmed();
                if (line == QLatin1String("ready")) break;
                early[i] << line;
            } else if (p.state() == QProcess::NotRunning) {
                break;
            } else {
                p.waitForReadyRead(1000);
            }
        }
    }
    // The time until the last station was ready, that is until all had finished answering.
    const qint64 answeredMs = wall.elapsed();
    for (auto& p : children)
        if (p->state() == QProcess::Running) p->write("go\n");
    for (auto& p : children) p->waitForBytesWritten(5000);

    std::vector<StationReport> reports(children.size());
    std::map<QString, OperationFigures> ops;
    for (size_t i = 0; i < children.size(); ++i) {
        QProcess& p = *children[i];
        // -1 means no timeout: a station that hangs holds up the parent.
        p.waitForFinished(-1);
        StationReport& r = reports[i];
        r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        QStringList lines = early[i];
        // Everything a station wrote after "ready" is read in one go once it has ended, and blank
        // lines are dropped.
        for (const QByteArray& l : p.readAllStandardOutput().split('\n'))
            if (!l.trimmed().isEmpty()) lines << QString::fromUtf8(l).trimmed();
        for (const QString& line : lines) readStationLine(line, &r, &ops);
    }
    std::printf("all stations ready for the result store after %.1f s, done after %.1f s\n\n", answeredMs / 1000.0,
                wall.elapsed() / 1000.0);
    printFigures(ops);

    const StoreCheck c = checkStore(bank.db(), reports);
    int stationsFailed = 0;
    int attemptsGiven = 0;
    for (size_t i = 0; i < reports.size(); ++i) {
        const StationReport& r = reports[i];
        if (r.attempt > 0) ++attemptsGiven;
        // A station counts as failed unless it exited with 0 and also wrote its "end" line.
        if (r.exitCode == 0 && r.ended) continue;
        ++stationsFailed;
        std::printf("station %zu ended with %d: %s\n", i + 1, r.exitCode,
                    qPrintable(r.errors.join(QStringLiteral("; "))));
    }
    for (const QString& e : c.errors) std::printf("check: %s\n", qPrintable(e));
    std::printf(
        "\nanswers saved by the stations: %d, rows in exam_run_answer: %d, answers lost: %d, "
        "rows written twice: %d\n",
        c.saved, c.stored, c.lost, c.extra);
    std::printf(
        "results stored: %d of %d stations (attempt numbers given: %d), duplicate attempt numbers: %d, "
        "attempt answers: %d (expected %d)\n",
        c.results, options.stations, attemptsGiven, c.duplicates, c.attemptAnswers, attemptsGiven * options.items);
    const auto answerOp = ops.find(QStringLiteral("answer"));
    // A refused save is left out of the station's shown answers, so it does not count as lost.
    std::printf("answer saves the store refused: %d (not counted as lost: the station was told)\n",
                answerOp == ops.end() ? 0 : answerOp->second.failed);
    std::printf("stations failed: %d\n", stationsFailed);
    // Besides no loss, no duplicates and no failures, every station must have stored one result
    // with one attempt answer per item: 40 stations with 50 items expect 2000 rows.
    const bool ok = c.lost == 0 && c.extra == 0 && c.duplicates == 0 && stationsFailed == 0 && c.errors.isEmpty() &&
                    c.results == options.stations && c.attemptAnswers == options.stations * options.items;
    std::printf("%s\n", ok ? "OK" : "FAILED");
    std::fflush(stdout);
    return ok ? 0 : 1;
}

}  // namespace velloq::lab
