#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace velloq::lab {

// What a run of the load test is asked to do. The parent reads it from the command line and hands the stations the
// part they need.
struct Options {
    int stations = 40;
    QString engine = QStringLiteral("sqlcipher");  // or "postgresql"
    int items = 50;
    int paceMinMs = 20;  // the time between two answers of one examinee, drawn evenly from [min, max]
    int paceMaxMs = 200;
    quint32 seed = 1;
    QString serverState;  // a running throwaway server's folder (scripts/pg-test-server.sh); empty: start one
    bool keep = false;    // keep the temporary folder (and the server database) for a look afterwards

    // Set for a station (the program started again by the parent).
    int station = -1;  // 0 … stations-1
    QString folder;    // the program folder: settings and, for the store file, the store
};

// The command line; an error text names what is wrong.
std::optional<Options> parseOptions(const QStringList& args, QString* error);
QString usage();

// The examinee of station `i`: roster code, and the password typed at login.
QString examineeCode(int station);
inline constexpr const char* kSubjectCode = "LAB";
inline constexpr int kSubjectNo = 1;
inline constexpr const char* kLevel = "\xE0\xB8\xA1.1";  // the class level "ม.1"
inline constexpr const char* kExamineePassword = "lab-examinee";

// A station: logs in, takes the exam saving every answer as it is given, waits for the shared start signal on its
// standard input and stores its result; writes what it did and how long each operation took to standard output.
int runStation(const Options& options);
// The parent: sets up the bank, starts the stations, collects and prints the figures, checks the store. Returns 0
// when no answer was lost, no attempt number repeats and every operation succeeded; 77 when the server was asked
// for but cannot be had.
int runParent(const Options& options);

}  // namespace velloq::lab
