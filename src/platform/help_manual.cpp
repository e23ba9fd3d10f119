/*
 * Finds the manual folder, turns a page name with an optional fragment into a local file address,
 * and hands that address to the desktop's browser. Each step that can fail returns a Thai message
 * through Result or Status.
 */
#include "platform/help_manual.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace velloq {

using namespace Qt::StringLiterals;

QString manualFolder() {
    // The installed location beside the bin folder is listed first, so it wins over the build's
    // copy.
    QStringList candidates{QCoreApplication::applicationDirPath() + u"/../share/velloq/manual"_s};
#ifdef VELLOQ_BUILD_MANUAL_DIR
    candidates << QStringLiteral(VELLOQ_BUILD_MANUAL_DIR);
#endif
    for (const QString& folder : candidates) {
        // A folder counts only when it holds index.html; canonicalPath resolves the "..".
        if (QFileInfo::exists(folder + u"/index.html"_s)) return QDir(folder).canonicalPath();
    }
    return QString();
}

Result<QUrl> manualPage(const QString& page) {
    const QString folder = manualFolder();
    if (folder.isEmpty()) {
        return Result<QUrl>::error(u"ไม่พบคู่มือการใช้งานโปรแกรม กรุณาติดตั้งโปรแกรมใหม่อีกครั้ง"_s);
    }
    // For "bank.html#items" the hash is at 9: the file checked is folder/bank.html and "items"
    // becomes the fragment.
    const qsizetype hash = page.indexOf(u'#');
    const QString file = folder + u'/' + (hash < 0 ? page : page.left(hash));
    if (!QFileInfo(file).isFile()) {
        return Result<QUrl>::error(u"ไม่พบหน้า %1 ของคู่มือการใช้งาน"_s.arg(QDir::toNativeSeparators(file)));
    }
    QUrl url = QUrl::fromLocalFile(file);
    if (hash >= 0) url.setFragment(page.mid(hash + 1));
    return url;
}

Status openManual(const QString& page) {
    const Result<QUrl> url = manualPage(page);
    if (!url) return url.status();
    if (!QDesktopServices::openUrl(url.value())) {
        return Status::error(u"เปิดคู่มือการใช้งานด้วยเว็บเบราว์เซอร์ไม่ได้ เปิดแฟ้ม %1 ด้วยเว็บเบราว์เซอร์เองได้"_s.arg(
            QDir::toNativeSeparators(url.value().toLocalFile())));
    }
    return Status::ok();
}

}  // namespace velloq
