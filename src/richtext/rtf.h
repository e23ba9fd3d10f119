#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QTextCursor;
class QTextDocument;
class QTextDocumentFragment;

// Rich text in RTF: a reader into QTextDocument for what the Windows rich-text control and word processors write,
// and a canonical writer. The writer's output is 7-bit and deterministic: equal content gives equal bytes, and
// write(read(write(d))) == write(d).
namespace velloq::rtf {

struct ReadReport {
    // False only when the bytes are not an RTF document at all; what they hold is then shown as text.
    bool ok = true;
    // What could not be read (in Thai), e.g. a picture of an unsupported kind; the rest is shown.
    QStringList problems;
};

// Replaces the document's content with the RTF document. Never fails hard: damaged, truncated or hostile input
// gives what can be read, and the report says what could not.
ReadReport read(const QByteArray& rtf, QTextDocument* document);

// Inserts an RTF document at the cursor (replacing its selection), pictures included.
ReadReport insert(const QByteArray& rtf, QTextCursor& cursor);

// Whether the bytes begin as an RTF document ("{\rtf" after optional white space).
bool looksLikeRtf(const QByteArray& bytes);

// The document as canonical RTF.
QByteArray write(const QTextDocument& document);
// The characters [from, to) of the document as canonical RTF.
QByteArray write(const QTextDocument& document, int from, int to);
// A fragment (a selection) as canonical RTF.
QByteArray writeFragment(const QTextDocumentFragment& fragment);

// The visible text of an RTF document: paragraphs and lines are separated by '\n', pictures are left out.
QString plainText(const QByteArray& rtf);
// The visible text of a document, in the same form.
QString plainText(const QTextDocument& document);

}  // namespace velloq::rtf
