/*
 * Encodes one exam into the three files of the outside analysis program and writes them. The line
 * builders turn AnalysisExam fields into code-page-874 bytes. writeAnalysisFiles then appends the
 * key and given-answers lines through appendAtomically and replaces the statistics file whole,
 * collecting each failure instead of stopping at the first.
 */
#include "bank/analysis_files.h"

#include <QFileInfo>

#include "platform/safe_file.h"
#include "platform/thai_code_page.h"

namespace velloq {

namespace {

const QByteArray kAnswerLineEnd("\r\r\n");
const QByteArray kLineEnd("\r\n");

// Appends by writing the old bytes and the new line to a new file that replaces the old one.
Status appendAtomically(const QString& path, const QByteArray& line) {
    QByteArray bytes;
    if (QFileInfo::exists(path)) {
        // A missing file starts empty; a read failure returns before any write, so the old file
        // stays as it was.
        auto old = readWholeFile(path);
        if (!old) return old.status();
        bytes = old.value();
    }
    return writeFileAtomically(path, bytes + line);
}

}  // namespace

QByteArray answerKeyLine(const AnalysisExam& exam) {
    QByteArray line;
    for (const QString& key : exam.answerKey) {
        bool ok = false;
        const int k = key.toInt(&ok);
        // Turns the 0-based key into a digit: "2" becomes '3', and anything that is not a number
        // from 0 to 4 becomes '0'.
        line += ok && k >= 0 && k <= 4 ? char('1' + k) : '0';
    }
    return line + kAnswerLineEnd;
}

QByteArray givenAnswersLine(const AnalysisExam& exam) {
    QByteArray line;
    // An empty answer still takes one position as a space, so the answers after it keep their
    // places.
    for (const QString& given : exam.givenAnswers) line += encodeCp874(given.isEmpty() ? QStringLiteral(" ") : given);
    return line + kAnswerLineEnd;
}

QByteArray statisticsText(const AnalysisExam& exam) {
    QByteArray text;
    for (int i = 0; i < exam.itemNumbers.size(); ++i) {
        // Missing rows or fields are padded to ten empty fields, so every line still has twelve
        // fields.
        QStringList s = i < exam.statistics.size() ? exam.statistics[i] : QStringList();
        while (s.size() < 10) s << QString();
        const QStringList fields{exam.itemNumbers[i], s[0], s[1], s[2], s[3], s[4], s[5],
                                 s[6], s[7], s[8], s[8], s[9]};
        text += encodeCp874(fields.join(u':')) + kLineEnd;
    }
    // The statistics text ends with the same CR CR LF as the answer lines.
    return text + kAnswerLineEnd;
}

Status writeAnalysisFiles(const AnalysisPaths& paths, const AnalysisExam& exam) {
    QStringList failed;
    auto write = [&](const QString& what, const std::optional<QString>& path, auto writer) {
        // With no path (nullopt), the file is neither written nor reported.
        if (!path) return;
        if (path->trimmed().isEmpty()) {
            failed << QStringLiteral("%1: ยังไม่ได้กำหนดชื่อแฟ้ม").arg(what);
            return;
        }
        if (Status s = writer(*path); !s) failed << QStringLiteral("%1 \"%2\": %3").arg(what, *path, s.message());
    };
    write(QStringLiteral("แฟ้มเฉลย"), paths.keyFile,
          [&](const QString& p) { return appendAtomically(p, answerKeyLine(exam)); });
    write(QStringLiteral("แฟ้มคำตอบ"), paths.responseFile,
          [&](const QString& p) { return appendAtomically(p, givenAnswersLine(exam)); });
    write(QStringLiteral("แฟ้มค่าความยากและอำนาจจำแนก"), paths.statisticsFile,
          [&](const QString& p) { return writeFileAtomically(p, statisticsText(exam)); });
    // The status is ok only when every file that has a path was written.
    if (failed.isEmpty()) return Status::ok();
    return Status::error(QStringLiteral("เก็บผลสอบลงคลังข้อสอบแล้ว แต่เขียนแฟ้มสำหรับวิเคราะห์ข้อสอบไม่ได้:\n") +
                         failed.join(u'\n'));
}

}  // namespace velloq
