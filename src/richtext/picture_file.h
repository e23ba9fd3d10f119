#pragma once

#include <QString>

#include "platform/result.h"

class QImage;
class QTextCursor;

namespace velloq::rtf {

// Inserts a picture file at the cursor: PNG and JPEG keep their own bytes, BMP becomes PNG, and SVG is drawn into
// a PNG picture (at twice its size, shown at its size), so that the picture survives saving as RTF.
Status insertPictureFile(QTextCursor& cursor, const QString& path);

// Inserts an image (pasted or dropped) as a PNG picture shown at its own size.
void insertImage(QTextCursor& cursor, const QImage& image);

}  // namespace velloq::rtf
