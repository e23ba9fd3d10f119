/*
 * Builds a QTextDocument through one cursor (the text in 14-point Garuda, the superscript, a fixed
 * run of symbols and, when asked, a white 240×160 image with an ellipse) and returns that document
 * written out by rtf::write.
 */
#include "bench_content.h"

#include <QImage>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include "richtext/picture_file.h"
#include "richtext/rtf.h"

namespace velloq::bench {

QByteArray formulaRtf(const QString& text, const QString& superscript, bool picture) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat normal;
    normal.setFontFamilies({QStringLiteral("Garuda")});
    normal.setFontPointSize(14);
    cursor.insertText(text, normal);
    // Copied from normal, so the superscript keeps the same font family and size and differs only
    // in its vertical alignment.
    QTextCharFormat super = normal;
    super.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor.insertText(superscript, super);
    cursor.insertText(QStringLiteral(" + √2 ≤ π"), normal);
    if (picture) {
        QImage image(240, 160, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.drawEllipse(20, 20, 200, 120);
        p.end();
        rtf::insertImage(cursor, image);
    }
    return rtf::write(document);
}

}  // namespace velloq::bench
