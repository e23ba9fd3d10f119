#pragma once

#include <QStringList>

#include "platform/result.h"
#include "sheets/workbook.h"

namespace velloq {

// An opened workbook of one of the supported kinds: its sheet names, and each sheet on request.
class SheetSource {
public:
    virtual ~SheetSource() = default;

    virtual QStringList sheetNames() const = 0;
    // index is a position in sheetNames().
    virtual Result<Sheet> readSheet(int index, const ReadProgress& progress) = 0;
    // True for a source with a single table whose name nobody types (a CSV file).
    virtual bool acceptsAnySheetName() const { return false; }
};

}  // namespace velloq
