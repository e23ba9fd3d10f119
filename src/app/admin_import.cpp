// velloq-admin import-legacy: brings an old bank (its store file and content folder) into the configured store.
#include <QDateTime>

#include "app/admin_commands.h"
#include "bank/bank.h"
#include "bank/legacy_import.h"

namespace velloq {

using namespace Qt::StringLiterals;

int runImportLegacy(AdminRun& run) {
    AdminRun::Options options;
    QString problem;
    // Every command-line check comes before openStore, so a wrong command line never creates
    // folders or a store.
    if (!run.parse({u"--mdb"_s, u"--content"_s}, {u"--replace"_s}, &options, &problem)) return run.usage(problem);
    if (!options.values.contains(u"--mdb"_s)) return run.usage(u"คำสั่ง import-legacy ต้องมี --mdb แฟ้ม.mdb"_s);
    if (!options.values.contains(u"--content"_s))
        return run.usage(u"คำสั่ง import-legacy ต้องมี --content โฟลเดอร์เนื้อหาข้อสอบ"_s);

    Result<AdminRun::Store> store = run.openStore();
    if (!store) return run.fail(store.message());
    Bank bank(*store->db, store->settings.contentFolder(), store->settings.contentKey);
    Result<BankHoldings> holdings = bankHoldings(bank);
    if (!holdings) return run.fail(holdings.message());
    const bool replace = options.flags.contains(u"--replace"_s);
    // An empty bank is imported into with or without --replace. A non-empty one needs --replace
    // and is refused before any change, as the message tells the user.
    if (!holdings->isEmpty() && !replace)
        return run.fail(
            u"คลังข้อสอบ %1 มีข้อมูลอยู่แล้ว (%2)\nถ้าต้องการแทนที่ด้วยคลังข้อสอบเดิม ให้สั่งใหม่พร้อม --replace "
            u"(คลังข้อสอบปัจจุบันจะถูกสำรองไว้ก่อน) ยังไม่ได้เปลี่ยนแปลงข้อมูลใด ๆ"_s.arg(store->settings.storeFile,
                                                                           holdings->describe()));

    LegacyImportOptions importOptions;
    // The flag is passed on as the confirmation. The backup folder and the store password come
    // from the settings of the opened store.
    importOptions.replaceConfirmed = replace;
    importOptions.backupFolder = store->settings.backupFolder();
    importOptions.storePassword = store->settings.storePassword;
    // The time is read once here and passed in, rather than read during the import.
    importOptions.now = QDateTime::currentDateTime();
    Result<LegacyImportReport> report =
        importLegacyBank(bank, options.values.value(u"--mdb"_s), options.values.value(u"--content"_s), importOptions);
    if (!report) return run.fail(report.message());
    run.print(report->text());
    return kAdminOk;
}

}  // namespace velloq
