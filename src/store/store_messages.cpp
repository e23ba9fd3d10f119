/*
 * Builds the Thai messages that the storage layer shows for failures of the file and server
 * databases. Each function fills the path, server or database name into its text. Where the engine
 * supplied its own detail, withDetail adds that detail below the message on a labelled line.
 * engineError first tries the SQLite engine's and then the PostgreSQL engine's recognisers for
 * known failure wordings, and uses a generic message only when neither one recognises the text.
 */
#include <QString>

#include <algorithm>

#include "store/database.h"
#include "store/pg_engine.h"
#include "store/sqlite_engine.h"

namespace velloq {

namespace storemsg {

namespace {
// The engine's text as a detail under a Thai message.
QString withDetail(const QString& message, const QString& detail) {
    // With no engine detail the message stands alone, without the empty label line.
    if (detail.isEmpty()) return message;
    return message + QStringLiteral("\nรายละเอียดจากระบบฐานข้อมูล: ") + detail;
}

// True when any character lies in the Thai Unicode block, U+0E00 to U+0E7F.
bool isThai(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0E00 && c.unicode() <= 0x0E7F; });
}
}  // namespace

QString missingFile(const QString& path) {
    return QStringLiteral("ไม่พบแฟ้มฐานข้อมูล %1\nกรุณาตรวจสอบที่ตั้งของแฟ้มในค่าตั้งของโปรแกรม").arg(path);
}
QString wrongPasswordOrDamaged(const QString& path) {
    return QStringLiteral("เปิดแฟ้มฐานข้อมูล %1 ไม่ได้ รหัสผ่านของฐานข้อมูลไม่ถูกต้อง หรือแฟ้มเสียหาย\n"
                          "กรุณาตรวจสอบรหัสผ่านในค่าตั้งของโปรแกรม ถ้ารหัสผ่านถูกต้อง ให้ใช้แฟ้มสำรองของฐานข้อมูล")
        .arg(path);
}
QString damagedFile(const QString& path) {
    return QStringLiteral("แฟ้มฐานข้อมูล %1 เสียหาย อ่านข้อมูลไม่ได้\nกรุณาใช้แฟ้มสำรองของฐานข้อมูล").arg(path);
}
QString notAStore(const QString& path) {
    return QStringLiteral("แฟ้ม %1 ไม่ใช่ฐานข้อมูลคลังข้อสอบที่เข้ารหัสไว้").arg(path);
}
QString cannotCreate(const QString& path, const QString& detail) {
    return withDetail(QStringLiteral("สร้างแฟ้มฐานข้อมูล %1 ไม่ได้").arg(path), detail);
}
QString busy() {
    return QStringLiteral("ฐานข้อมูลกำลังถูกใช้งานโดยโปรแกรมอื่นหรือเครื่องอื่น รอแล้วก็ยังไม่ว่าง\n"
                          "กรุณาลองใหม่อีกครั้งในอีกสักครู่");
}
QString readOnly(const QString& path) {
    return QStringLiteral("แฟ้มฐานข้อมูล %1 หรือโฟลเดอร์ที่เก็บแฟ้มนี้ไม่อนุญาตให้เขียน\n"
                          "โปรแกรมจะเปิดฐานข้อมูลแบบอ่านอย่างเดียว ดูข้อมูลได้ แต่บันทึกการเปลี่ยนแปลงไม่ได้")
        .arg(path);
}
QString readOnlyChange() {
    return QStringLiteral("บันทึกการเปลี่ยนแปลงไม่ได้ เพราะฐานข้อมูลเปิดแบบอ่านอย่างเดียว\n"
                          "(แฟ้มฐานข้อมูลหรือโฟลเดอร์ของแฟ้มไม่อนุญาตให้เขียน)");
}
QString engineError(const QString& detail) {
    // The engines' usual failures, recognised by their own wording of them (which may quote Thai values).
    QString known = SqliteEngine::knownMessage(detail);
    // The SQLite recogniser is asked first. PgEngine is consulted only when SqliteEngine returns
    // nothing.
    if (known.isEmpty()) known = PgEngine::knownMessage(detail);
    if (!known.isEmpty()) return withDetail(known, detail);
    // A detail that already contains Thai is taken to be readable by the user, so it is shown
    // after a short prefix instead of under the detail label.
    if (isThai(detail)) return QStringLiteral("ฐานข้อมูลทำงานผิดพลาด: %1").arg(detail);
    // For example, an unrecognised English detail gets the generic failure line, with the engine's
    // text on the detail line below it.
    return withDetail(QStringLiteral("ฐานข้อมูลทำงานผิดพลาด ทำรายการนี้ไม่สำเร็จ"), detail);
}
QString serverUnreachable(const QString& server, const QString& detail) {
    // The space is added only together with a server name, so an empty name leaves no double space
    // in the message.
    const QString where = server.isEmpty() ? QString() : u' ' + server;
    return withDetail(QStringLiteral("ติดต่อเครื่องแม่ข่ายฐานข้อมูล%1 ไม่ได้\n"
                                     "กรุณาตรวจสอบว่าเครื่องแม่ข่ายเปิดทำงานอยู่ เครือข่ายใช้งานได้ "
                                     "และชื่อเครื่องกับหมายเลขพอร์ตในค่าตั้งของโปรแกรมถูกต้อง")
                          .arg(where),
                      detail);
}
QString serverLoginFailed(const QString& server, const QString& detail) {
    const QString where = server.isEmpty() ? QString() : u' ' + server;
    return withDetail(QStringLiteral("เข้าใช้ฐานข้อมูลบนเครื่องแม่ข่าย%1 ไม่ได้ ชื่อผู้ใช้หรือรหัสผ่านของฐานข้อมูลไม่ถูกต้อง\n"
                                     "กรุณาตรวจสอบชื่อผู้ใช้และรหัสผ่านในค่าตั้งของโปรแกรม หรือในแฟ้ม ~/.pgpass")
                          .arg(where),
                      detail);
}
QString serverGone() {
    return QStringLiteral("การเชื่อมต่อกับเครื่องแม่ข่ายฐานข้อมูลขาดหายไประหว่างทำงาน "
                          "(เครื่องแม่ข่ายหยุดทำงานหรือเครือข่ายขัดข้อง) รายการนี้ยังไม่ได้บันทึก\n"
                          "กรุณาลองใหม่อีกครั้งเมื่อเครื่องแม่ข่ายกลับมาทำงาน");
}
// The name passed as server fills the placeholder for the bank database that was not found.
QString noServerDatabase(const QString& server, const QString& detail) {
    return withDetail(QStringLiteral("ไม่พบฐานข้อมูลคลังข้อสอบ %1 บนเครื่องแม่ข่าย\n"
                                     "กรุณาตรวจสอบชื่อฐานข้อมูลในค่าตั้งของโปรแกรม หรือสร้างฐานข้อมูลนี้ก่อน")
                          .arg(server),
                      detail);
}
QString duplicateKey() {
    return QStringLiteral("บันทึกไม่ได้ เพราะจะทำให้ข้อมูลที่ต้องไม่ซ้ำกันซ้ำกับที่บันทึกไว้แล้ว");
}
QString notAServerBank(const QString& server) {
    return QStringLiteral("ฐานข้อมูล %1 บนเครื่องแม่ข่ายมีตารางอื่นอยู่แล้ว และไม่ใช่ฐานข้อมูลคลังข้อสอบ").arg(server);
}
}  // namespace storemsg

}  // namespace velloq
