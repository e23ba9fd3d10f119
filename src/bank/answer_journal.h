#pragma once

#include <QMap>
#include <QString>

#include "platform/result.h"

namespace velloq {

// Which exam run a journal belongs to: the bank it was started in, the run's identity there, and who takes which
// subject. A journal whose first line names another run is not this run's.
struct JournalRun {
    QString store;  // the bank's location (a store file or a server location, never with a password)
    qint64 run = 0;
    QString studentCode;
    QString subjectCode;
};

// The answers of an exam run kept on the station itself, beside the bank on a server: every answer the examinee
// gives is written here first, durably, so that it survives a server that stops mid-exam and the station dying
// before the server returns. The file is a first line naming the run, then one line per answer in the order they
// were given ("position<TAB>answer<TAB>.", the answer percent-encoded; an empty answer takes one back). A line cut
// short by a crash lacks its end and is left out. The file is readable by its owner only.
class AnswerJournal {
public:
    // The journal of `run` in `folder` (made when the first answer is written).
    AnswerJournal(QString folder, JournalRun run);
    ~AnswerJournal();
    AnswerJournal(const AnswerJournal&) = delete;
    AnswerJournal& operator=(const AnswerJournal&) = delete;

    // The folder of the journals of a program folder.
    static QString folderOf(const QString& programFolder);

    const QString& path() const { return m_path; }
    // Writes an answer (empty: taken back) and waits until it is on the disk.
    Status record(int position, const QString& answer);
    // The last answer of every position the journal holds (an empty text for one taken back); empty when there is
    // no journal of this run.
    Result<QMap<int, QString>> answers() const;
    // Removes the journal: the run ended and the bank holds everything.
    void discard();

private:
    QByteArray header() const;
    Status open();

    QString m_folder;
    JournalRun m_run;
    QString m_path;
    int m_fd = -1;
};

}  // namespace velloq
