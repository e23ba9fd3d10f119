#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

class QTextDocument;
class QTextImageFormat;

namespace velloq::test {

// A small Windows metafile without placeable header, as RTF embeds them: a 2000 x 1000 window with a red-framed
// green rectangle (100..1900 x 100..900) and, when given, a line of text in a code page 874 (Thai) font.
QByteArray windowsMetafile(const QByteArray& cp874Text = QByteArray());

// PNG bytes of a small image filled with the colour.
QByteArray pngBytes(int width, int height, QRgb color);

// Hex digits of the bytes in lines of 64, as RTF carries picture data.
QByteArray hexLines(const QByteArray& bytes);

// One line per character and per paragraph with everything that is written: the character, its font family,
// size, weight, style, vertical position and colours; the paragraph's alignment, indents and spacing; a picture's
// kind, size and data. Two documents with the same description have the same content.
QStringList describe(const QTextDocument& document);

// The pictures of a document, in order.
QList<QTextImageFormat> pictures(const QTextDocument& document);

// The image a picture shows.
QImage pictureImage(const QTextDocument& document, const QTextImageFormat& picture);

// The text of the RTF document (its bytes from the first '{') wrapped in a rich-text control's header: code page
// 874, Tahoma as font 0 (Thai), Symbol as font 1, a colour table with red (1), green (2) and blue (3).
QByteArray controlDocument(const QByteArray& body);

// The folder of real-world RTF files read by the robustness tests. They are input data kept outside the
// repository, in shared/rtf-corpus beside the checkout. Looked for in this order: $VELLOQ_RTF_CORPUS when set
// (only there), the folder the build was configured with, shared/rtf-corpus beside the source folder as its path
// names it, and beside the real folder when the source folder is reached through a symbolic link. Empty when
// none of them is a folder; rtfCorpusCandidates() lists where it looked.
QString rtfCorpusFolder();
QStringList rtfCorpusCandidates();
// The two folders beside a source folder: through its path as given and through its real path.
QStringList rtfCorpusBeside(const QString& sourceFolder);

}  // namespace velloq::test
