/*
 * Implements the velloq-content command line. One Tool per run parses the arguments, checks the
 * command and its file count, and dispatches to one command method. Input documents are told apart
 * as plain RTF or enciphered content by their first bytes. The key is fetched from the settings
 * only when a command first needs it, unless --key gave it.
 */
#include "content/content_tool.h"

#include <QTextDocument>
#include <optional>
#include <utility>

#include "content/content_file.h"
#include "platform/safe_file.h"
#include "platform/settings.h"
#include "richtext/rtf.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

const QString kUsage =
    u"วิธีใช้: velloq-content [--key รหัส] [--data-dir โฟลเดอร์] คำสั่ง ...\n"
    "  decipher IN OUT    ถอดรหัสแฟ้มเนื้อหาข้อสอบ IN เป็นแฟ้ม RTF ชื่อ OUT\n"
    "  encipher IN OUT    เข้ารหัสแฟ้ม RTF ชื่อ IN เป็นแฟ้มเนื้อหาข้อสอบ OUT\n"
    "  text FILE          แสดงข้อความของแฟ้ม RTF หรือแฟ้มเนื้อหาข้อสอบ (UTF-8)\n"
    "  canonical IN OUT   เขียนเอกสาร IN ใหม่เป็น RTF แบบมาตรฐานของโปรแกรมลงแฟ้ม OUT\n"
    "                     (แฟ้มเนื้อหาข้อสอบที่เข้ารหัสไว้จะได้แฟ้มที่เข้ารหัสเช่นกัน)\n"
    "  --key รหัส         ใช้รหัสนี้แทนรหัสในค่าตั้งของโปรแกรม\n"
    "  --data-dir โฟลเดอร์ ใช้ค่าตั้งของโปรแกรมในโฟลเดอร์นี้\n"_s;

// An RTF document read from a file, and whether the file held it enciphered.
struct Document {
    QByteArray rtf;
    // Set when the file had to be deciphered; canonical uses it to encipher its output again.
    bool enciphered = false;
};

class Tool {
  public:
    Tool(QIODevice& out, QIODevice& err) : m_out(out), m_err(err) {}

    int run(const QStringList& arguments);

  private:
    // An empty problem prints only the usage text, as when no command is given; either way the
    // exit code is kToolUsage.
    int usage(const QString& problem) {
        if (!problem.isEmpty()) say(problem);
        m_err.write(kUsage.toUtf8());
        return kToolUsage;
    }
    int fail(const QString& message) {
        say(message);
        return kToolFailed;
    }
    void say(const QString& message) { m_err.write((message + u'\n').toUtf8()); }

    QString key();
    Result<Document> readDocument(const QString& path);

    int decipher(const QString& in, const QString& out);
    int encipher(const QString& in, const QString& out);
    int text(const QString& file);
    int canonical(const QString& in, const QString& out);

    QIODevice& m_out;
    QIODevice& m_err;
    // Stays empty until --key or the first key() call fills it, so the settings are read at most
    // once per run.
    std::optional<QString> m_key;
    QString m_dataDir;
};

int Tool::run(const QStringList& arguments) {
    QStringList positional;
    // Options may stand anywhere and are handled in order, so --help returns at once unless an
    // earlier argument already ended the run. The value after --key or --data-dir is taken as it
    // stands, even when it begins with "--". Any other word starting with "--" is an error, and a
    // single dash other than -h counts as positional.
    for (qsizetype n = 0; n < arguments.size(); ++n) {
        const QString& arg = arguments[n];
        if (arg == u"--help"_s || arg == u"-h"_s) {
            m_out.write(kUsage.toUtf8());
            return kToolOk;
        }
        if (arg == u"--key"_s || arg == u"--data-dir"_s) {
            if (n + 1 >= arguments.size()) return usage(u"ตัวเลือก %1 ต้องมีค่าตามหลัง"_s.arg(arg));
            const QString& value = arguments[++n];
            if (arg == u"--key"_s) {
                if (value.isEmpty()) return usage(u"รหัสที่ให้กับ --key ต้องไม่ว่าง"_s);
                m_key = value;
            } else {
                m_dataDir = value;
            }
            continue;
        }
        if (arg.startsWith(u"--"_s)) return usage(u"ไม่รู้จักตัวเลือก %1"_s.arg(arg));
        positional.append(arg);
    }
    if (positional.isEmpty()) return usage(QString());

    const QString command = positional.takeFirst();
    // "text" takes one file and each other command takes two, so "decipher a.rtf" ends in a usage
    // error naming 2.
    const qsizetype wanted = command == u"text"_s ? 1 : 2;
    const bool known =
        command == u"decipher"_s || command == u"encipher"_s || command == u"text"_s || command == u"canonical"_s;
    if (!known) return usage(u"ไม่รู้จักคำสั่ง %1"_s.arg(command));
    if (positional.size() != wanted) {
        return usage(u"คำสั่ง %1 ต้องการชื่อแฟ้ม %2 ชื่อ"_s.arg(command).arg(wanted));
    }
    if (command == u"decipher"_s) return decipher(positional[0], positional[1]);
    if (command == u"encipher"_s) return encipher(positional[0], positional[1]);
    if (command == u"text"_s) return text(positional[0]);
    return canonical(positional[0], positional[1]);
}

QString Tool::key() {
    // Settings come from m_dataDir (the --data-dir value, or empty) and their warning is shown
    // once. An empty configured key surfaces later as the cipher's missing-key error.
    if (!m_key) {
        LoadedSettings loaded = loadSettings(m_dataDir);
        if (!loaded.warning.isEmpty()) say(loaded.warning);
        m_key = loaded.settings.contentKey;
    }
    return *m_key;
}

Result<Document> Tool::readDocument(const QString& path) {
    Result<QByteArray> raw = readWholeFile(path);
    if (!raw) return raw.status();
    // A file that already starts like RTF is taken as plain and never deciphered; only other files
    // need the key.
    if (startsLikeRtf(raw.value())) return Document{std::move(raw).value(), false};
    Result<QByteArray> deciphered = decipherContent(std::move(raw).value(), key(), path);
    if (!deciphered) {
        // The decipher message is replaced by one that also allows for the file not being a
        // content file at all, since plain RTF was already ruled out.
        return Result<Document>::error(
            u"แฟ้ม %1 ไม่ใช่เอกสาร RTF และถอดรหัสแล้วก็ไม่ได้เอกสาร RTF "
            "(แฟ้มเสียหาย ไม่ใช่แฟ้มเนื้อหาข้อสอบ หรือเข้ารหัสด้วยรหัสอื่น)"_s.arg(path));
    }
    return Document{std::move(deciphered).value(), true};
}

int Tool::decipher(const QString& in, const QString& out) {
    // Unlike text and canonical, decipher requires an enciphered input: a plain RTF file would
    // come out as unreadable bytes and fail the RTF check.
    const Result<QByteArray> rtf = readContentFile(in, key());
    if (!rtf) return fail(rtf.message());
    const Status written = writeFileAtomically(out, rtf.value());
    return written ? kToolOk : fail(written.message());
}

int Tool::encipher(const QString& in, const QString& out) {
    const Result<QByteArray> rtf = readWholeFile(in);
    if (!rtf) return fail(rtf.message());
    // Refusing non-RTF input keeps an already enciphered file from being enciphered a second time.
    if (!startsLikeRtf(rtf.value())) {
        return fail(u"แฟ้ม %1 ไม่ใช่เอกสาร RTF (อาจเป็นแฟ้มที่เข้ารหัสไว้แล้ว)"_s.arg(in));
    }
    const Status written = writeContentFile(out, rtf.value(), key());
    return written ? kToolOk : fail(written.message());
}

int Tool::text(const QString& file) {
    const Result<Document> document = readDocument(file);
    if (!document) return fail(document.message());
    QString plain = rtf::plainText(document->rtf);
    // A final newline is added so the output ends a line, while empty text stays empty.
    if (!plain.isEmpty() && !plain.endsWith(u'\n')) plain += u'\n';
    m_out.write(plain.toUtf8());
    return kToolOk;
}

int Tool::canonical(const QString& in, const QString& out) {
    const Result<Document> document = readDocument(in);
    if (!document) return fail(document.message());
    QTextDocument text;
    const rtf::ReadReport report = rtf::read(document->rtf, &text);
    // Reader problems are reported, each prefixed by the input name, even when the document was
    // read.
    for (const QString& problem : report.problems) say(u"%1: %2"_s.arg(in, problem));
    if (!report.ok) return fail(u"อ่านเอกสาร RTF ในแฟ้ม %1 ไม่ได้"_s.arg(in));
    const QByteArray canonicalRtf = rtf::write(text);
    const Status written =
        document->enciphered ? writeContentFile(out, canonicalRtf, key()) : writeFileAtomically(out, canonicalRtf);
    return written ? kToolOk : fail(written.message());
}

}  // namespace

int runContentTool(const QStringList& arguments, QIODevice& out, QIODevice& err) {
    Tool tool(out, err);
    return tool.run(arguments);
}

}  // namespace velloq
