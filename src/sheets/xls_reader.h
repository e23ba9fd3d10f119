#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryFile>

#include <memory>

#include "sheets/sheet_source.h"

namespace velloq {

// An .xls workbook (BIFF2 to BIFF8, in a compound file or bare), read through FreeXL.
//
// FreeXL is not handed the user's file. The workbook stream is taken out of the compound file here, checked record
// by record (BiffGuard), and written into a fresh, plain compound file in a temporary file that FreeXL then reads:
// a damaged or hostile container never reaches it, and what it reads is exactly what was checked.
class XlsReader final : public SheetSource {
public:
    explicit XlsReader(QString fileName);
    ~XlsReader() override;
    XlsReader(const XlsReader&) = delete;
    XlsReader& operator=(const XlsReader&) = delete;

    // Opens the workbook whose bytes are given and reads its sheet list.
    Status open(const QByteArray& bytes);

    QStringList sheetNames() const override { return m_names; }
    Result<Sheet> readSheet(int index, const ReadProgress& progress) override;

private:
    Status openFailure(int code) const;

    QString m_fileName;
    std::unique_ptr<QTemporaryFile> m_copy;
    const void* m_handle = nullptr;
    QStringList m_names;
};

}  // namespace velloq
