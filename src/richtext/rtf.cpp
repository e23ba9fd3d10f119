/*
 * Entry points of the RTF module, wrapping RtfReader and RtfWriter around QTextDocument. Every
 * read goes through readInto, which clears the target and runs the reader inside one edit block
 * with undo off. insert reads into a scratch document and copies the result into the cursor's
 * document as a fragment. Writes build an RtfWriter over a character range, and plainText flattens
 * a document to text separated by '\n'.
 */
#include "richtext/rtf.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QUrl>

#include "richtext/rtf_reader.h"
#include "richtext/rtf_writer.h"

namespace velloq::rtf {

using namespace Qt::StringLiterals;

namespace {

ReadReport readInto(const QByteArray& rtf, QTextDocument* document) {
    // Undo is switched off so the clear and the loaded content leave no undo steps, then restored
    // to its earlier setting.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    document->clear();
    // One edit block: the layout runs once for the whole document instead of after every piece of text.
    QTextCursor batch(document);
    batch.beginEditBlock();
    RtfReader reader(rtf, document);
    ReadReport report = reader.read();
    batch.endEditBlock();
    // The reader runs even on bytes that are not RTF; its report is then marked failed, with this
    // message placed first.
    if (!looksLikeRtf(rtf)) {
        report.ok = false;
        report.problems.prepend(u"ข้อมูลนี้ไม่ใช่เอกสาร RTF"_s);
    }
    document->setUndoRedoEnabled(undo);
    return report;
}

}  // namespace

ReadReport read(const QByteArray& rtf, QTextDocument* document) {
    // A null document reads nothing and gives a failed report with no problem text.
    if (document == nullptr) return ReadReport{false, {}};
    return readInto(rtf, document);
}

ReadReport insert(const QByteArray& rtf, QTextCursor& cursor) {
    QTextDocument* target = cursor.document();
    if (target == nullptr) return ReadReport{false, {}};
    QTextDocument source;
    // The scratch document takes the target's default font, so text that names no font reads the
    // same as it will look once inserted.
    source.setDefaultFont(target->defaultFont());
    const ReadReport report = readInto(rtf, &source);
    // Fragments carry formats but not images: the pictures' images go to the target's resources first.
    for (QTextBlock block = source.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            // The image's name is the resource key under which the scratch document holds its
            // pixels; the target gets the same key, so the inserted format finds them.
            const QUrl name(format.toImageFormat().name());
            const QVariant image = source.resource(QTextDocument::ImageResource, name);
            if (image.isValid()) target->addResource(QTextDocument::ImageResource, name, image);
        }
    }
    // Replaces the cursor's selection, if any, and leaves the cursor after the inserted content.
    cursor.insertFragment(QTextDocumentFragment(&source));
    return report;
}

bool looksLikeRtf(const QByteArray& bytes) {
    qsizetype i = 0;
    // Skips a UTF-8 byte-order mark and then spaces, tabs and line breaks, so "\xEF\xBB\xBF
    // \n{\rtf1" qualifies.
    if (bytes.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    return QByteArrayView(bytes).sliced(i).startsWith("{\\rtf");
}

QByteArray write(const QTextDocument& document) {
    // Ends at characterCount()-1, leaving out the final paragraph separator that every document
    // ends with. An empty document gives the range [0, 0).
    return write(document, 0, std::max(0, document.characterCount() - 1));
}

QByteArray write(const QTextDocument& document, int from, int to) {
    RtfWriter writer(document);
    return writer.write(from, to);
}

QByteArray writeFragment(const QTextDocumentFragment& fragment) {
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertFragment(fragment);
    return write(document);
}

QString plainText(const QByteArray& rtf) {
    QTextDocument document;
    read(rtf, &document);
    return plainText(document);
}

QString plainText(const QTextDocument& document) {
    QString text;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A separator is placed before each block except the first, so the result has no trailing
        // '\n'.
        if (block != document.begin()) text += u'\n';
        QString part = block.text();
        part.remove(QChar::ObjectReplacementCharacter);
        part.replace(QChar::LineSeparator, u'\n');
        text += part;
    }
    return text;
}

}  // namespace velloq::rtf
