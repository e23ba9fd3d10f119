// The computer-room load test: N stations (this program started again once per station) log in as examinees, take
// an exam saving every answer as it is given, and store their results at the same moment. Prints per operation the
// latency percentiles and the throughput, and checks the store afterwards: no answer lost, no attempt number twice.
#include <QCoreApplication>
#include <cstdio>

#include "lab_load.h"

namespace velloq::lab {

QString usage() {
    return QStringLiteral(
        "usage: lab_load [--stations N] [--engine sqlcipher|postgresql] [--items N] [--pace-ms MIN,MAX]\n"
        "                [--seed N] [--server-state DIR] [--keep]\n"
        "  --stations N        stations (processes) at once, default 40\n"
        "  --engine E          sqlcipher: one store file shared by every station (default);\n"
        "                      postgresql: a bank on a PostgreSQL server\n"
        "  --items N           items of the exam, default 50\n"
        "  --pace-ms MIN,MAX   time between two answers, drawn at random (seeded), default 20,200\n"
        "  --seed N            seed of the stations' draws, default 1\n"
        "  --server-state DIR  a running throwaway server (scripts/pg-test-server.sh start DIR); without it a\n"
        "                      server of its own is started and stopped for the run\n"
        "  --keep              keep the temporary folder and the server database\n");
}

// Station 0 gives "S0001" and station 41 gives "S0042". The width of 4 is only a minimum, so
// station 9999 and above give longer codes.
QString examineeCode(int station) { return QStringLiteral("S%1").arg(station + 1, 4, 10, QLatin1Char('0')); }

// Parsing starts at index 1, past the program name. Every option except `--keep` takes the next
// argument as its value. The first error fills `error` and returns nullopt. Options that are not
// given keep the defaults of Options.
std::optional<Options> parseOptions(const QStringList& args, QString* error) {
    Options o;
    // Accepts only text that is a whole integer of at least `min`; when it refuses, `*out` is left
    // unchanged.
    auto number = [&](const QString& text, int min, int* out) {
        bool ok = false;
        const int v = text.toInt(&ok);
        if (!ok || v < min) return false;
        *out = v;
        return true;
    };
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        const bool hasValue = i + 1 < args.size();
        const QString v = hasValue ? args[i + 1] : QString();
        if (a == QLatin1String("--keep")) {
            o.keep = true;
            continue;
        }
        // A value-taking option given as the last argument is reported, not silently dropped.
        if (!hasValue) {
            *error = QStringLiteral("%1 needs a value").arg(a);
            return std::nullopt;
        }
        ++i;
        bool ok = true;
        // `--station` and `--folder` are the options the parent gives its child processes; `usage`
        // does not list them. `--items` is limited to 1…100.
        if (a == QLatin1String("--stations"))
            ok = number(v, 1, &o.stations);
        else if (a == QLatin1String("--items"))
            ok = number(v, 1, &o.items) && o.items <= 100;
        else if (a == QLatin1String("--engine")) {
            o.engine = v;
            // The engine is stored before it is checked, but a value other than the two engines
            // returns nullopt below, so it is never used.
            ok = v == QLatin1String("sqlcipher") || v == QLatin1String("postgresql");
        } else if (a == QLatin1String("--pace-ms")) {
            const QStringList parts = v.split(u',');
            // "20,200" gives the two bounds. "20" alone, "a,5" or "300,200" is refused.
            ok = parts.size() == 2 && number(parts[0], 0, &o.paceMinMs) && number(parts[1], 0, &o.paceMaxMs) &&
                 o.paceMinMs <= o.paceMaxMs;
        } else if (a == QLatin1String("--seed")) {
            // toUInt clears `ok` for negative or non-numeric text, and that triggers the bad-value
            // error.
            o.seed = v.toUInt(&ok);
        } else if (a == QLatin1String("--server-state"))
            o.serverState = v;
        else if (a == QLatin1String("--station"))
            ok = number(v, 0, &o.station);
        else if (a == QLatin1String("--folder"))
            o.folder = v;
        else {
            *error = QStringLiteral("unknown option %1").arg(a);
            return std::nullopt;
        }
        if (!ok) {
            *error = QStringLiteral("bad value for %1: %2").arg(a, v);
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace velloq::lab

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    using namespace velloq::lab;
    QString error;
    const std::optional<Options> options = parseOptions(QCoreApplication::arguments(), &error);
    if (!options) {
        std::fprintf(stderr, "lab_load: %s\n%s", qPrintable(error), qPrintable(usage()));
        // Exit code 2 marks a bad command line, apart from runParent's 1 (failed) and 77
        // (skipped).
        return 2;
    }
    // `station` is 0 or more only when `--station` was given, so a child started by the parent
    // runs as a station and any other start runs as the parent.
    return options->station >= 0 ? runStation(*options) : runParent(*options);
}
