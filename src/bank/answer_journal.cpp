/*
 * Keeps an exam run's answers in a file on the station as they are given, and reads them back.
 * record() opens the file when it is first needed, appends one ended line per answer and syncs it
 * to the disk. answers() replays the file and keeps the last answer of each position, and
 * discard() closes the file and deletes it. open() calls answers() first, to decide whether a file
 * already there belongs to this run. m_fd is the shared state: -1 means closed, and a failed write
 * closes it so that the next record() opens the file again.
 */
#include "bank/answer_journal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <utility>

#include "bank/bank_change.h"
#include "platform/safe_file.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

constexpr char kMagic[] = "velloq-answers 1";
// Every answer line ends so: a line without it was cut short.
constexpr char kLineEnd[] = "\t.\n";

// Percent-encoding keeps tabs and newlines inside an answer from splitting its line: a tab becomes
// "%09".
QByteArray encoded(const QString& text) { return text.toUtf8().toPercentEncoding(); }
QString decoded(const QByteArray& bytes) { return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes)); }

QString journalFailure(const QString& path, int error) {
    return u"เขียนสำเนาคำตอบในเครื่องนี้ (%1) ไม่ได้: %2"_s.arg(QDir::toNativeSeparators(path), fileErrorReason(error));
}

// Loops until every byte is written, continuing after short writes and retrying on EINTR. Any
// other zero or negative return fails.
bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

AnswerJournal::AnswerJournal(QString folder, JournalRun run) : m_folder(std::move(folder)), m_run(std::move(run)) {
    // For example, run 42 gives "run-42.journal" inside the folder.
    m_path = QDir(m_folder).filePath(u"run-%1.journal"_s.arg(m_run.run));
}

AnswerJournal::~AnswerJournal() {
    if (m_fd >= 0) ::close(m_fd);
}

QString AnswerJournal::folderOf(const QString& programFolder) { return QDir(programFolder).filePath(u"journal"_s); }

QByteArray AnswerJournal::header() const {
    return QByteArray(kMagic) + '\t' + encoded(m_run.store) + '\t' + QByteArray::number(m_run.run) + '\t' +
           encoded(m_run.studentCode) + '\t' + encoded(m_run.subjectCode) + '\n';
}

Status AnswerJournal::open() {
    if (m_fd >= 0) return Status::ok();
    // Any failure to make the folder is reported as EACCES.
    if (!QDir().mkpath(m_folder)) return Status::error(journalFailure(m_folder, EACCES));
    ::chmod(QFile::encodeName(m_folder).constData(), 0700);
    const QByteArray name = QFile::encodeName(m_path);
    // A journal left by another run under the same number (another bank) is not this run's: it starts again.
    const Result<QMap<int, QString>> mine = answers();
    // An existing file is kept only when answers() found this run's header and at least one valid
    // line. A missing file, a foreign header, a file without answers or a read failure leads to
    // truncation.
    const bool keep = mine && !mine.value().isEmpty();
    // O_APPEND puts every write at the end, so the lines keep the order of the record() calls.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | (keep ? 0 : O_TRUNC), 0600);
    if (fd < 0) return Status::error(journalFailure(m_path, errno));
    struct stat st {};
    bool written = ::fstat(fd, &st) == 0;
    // A new or truncated file gets the header before any answer.
    if (written && st.st_size == 0) {
        written = writeAll(fd, header());
    } else if (written) {
        // A line a crash cut short is ended, so that it stays a line of its own (left out when read).
        char last = '\n';
        // Reads the last byte. If it is not a newline, one is written, so that a cut-off fragment
        // ends on its own line.
        written = ::pread(fd, &last, 1, st.st_size - 1) == 1 && (last == '\n' || writeAll(fd, "\n"));
    }
    if (!written) {
        // Saved before close(), which may change errno.
        const int error = errno;
        ::close(fd);
        return Status::error(journalFailure(m_path, error));
    }
    m_fd = fd;
    return Status::ok();
}

Status AnswerJournal::record(int position, const QString& answer) {
    if (Status s = open(); !s) return s;
    // Position 3 with answer "B" gives "3\tB\t.\n".
    const QByteArray line = QByteArray::number(position) + '\t' + encoded(answer) + kLineEnd;
    // Succeeds only once the line is on the disk. On failure m_fd is reset, so the next call
    // reopens the file and ends any partial line.
    if (!writeAll(m_fd, line) || ::fdatasync(m_fd) != 0) {
        const int error = errno;
        ::close(m_fd);
        m_fd = -1;
        return Status::error(journalFailure(m_path, error));
    }
    return Status::ok();
}

Result<QMap<int, QString>> AnswerJournal::answers() const {
    QMap<int, QString> out;
    // No file reads the same as a journal with no answers.
    if (!QFile::exists(m_path)) return out;
    Result<QByteArray> bytes = readWholeFile(m_path);
    if (!bytes) {
        // An empty journal holds nothing; any other failure is told.
        if (QFileInfo(m_path).size() == 0) return out;
        return Result<QMap<int, QString>>::error(bytes.message());
    }
    const QByteArray& all = bytes.value();
    const qsizetype firstEnd = all.indexOf('\n');
    // The header is compared byte for byte with this run's, so another run's journal reads as
    // empty.
    if (firstEnd < 0 || all.left(firstEnd + 1) != header()) return out;
    qsizetype at = firstEnd + 1;
    for (;;) {
        const qsizetype end = all.indexOf('\n', at);
        if (end < 0) break;  // nothing more, or a line a crash cut short
        const QList<QByteArray> fields = all.mid(at, end - at).split('\t');
        at = end + 1;
        bool ok = false;
        const int position = fields.value(0).toInt(&ok);
        // Skips malformed lines and unterminated fragments. A later line for the same position
        // replaces the earlier one.
        if (fields.size() != 3 || fields[2] != "." || !ok || position < 1) continue;
        out.insert(position, decoded(fields[1]));
    }
    return out;
}

void AnswerJournal::discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    // Removing the file after closing it leaves nothing for a later open() to keep.
    QFile::remove(m_path);
}

}  // namespace velloq
