// The 999-item subject the assembly benchmarks work on.
#include "assembly_bank.h"


#include "app_fixture.h"
#include "bench_content.h"
#include "bank/item_numbers.h"
#include "content/content_file.h"
#include "content/content_paths.h"
#include "store/database.h"

using namespace Qt::StringLiterals;

namespace velloq {

// Built once on first call as a function-local static, so every caller gets the same list; items
// pick entry i % 3, so item 1 takes the second category, item 2 the third and item 3 the first.
const QStringList& assemblyCategories() {
    static const QStringList categories{u"ความรู้ความจำ"_s, u"ความเข้าใจ"_s, u"การนำไปใช้"_s};
    return categories;
}

// All 999 rows are inserted inside one transaction, and each item's six content files are written
// with the store's content key before its row goes in.
std::unique_ptr<test::AppFixture> bank999() {
    auto app = std::make_unique<test::AppFixture>();
    app->store.addSubject(kSubject, u"ค21101"_s, u"ม.1"_s, u"O"_s, u"T"_s, u"5"_s);
    app->state.subject_no = kSubject;
    app->state.subject_code = u"ค21101"_s;
    app->state.choice_count = u"5"_s;
    app->state.user_role = true;
    const ContentPaths paths(app->store.settings().contentFolder());
    const QString key = app->store.settings().contentKey;
    Transaction tx(app->db());
    for (int i = 1; i <= kItems; ++i) {
        const QString n = itemNumberText(i);
        // A hundred items per objective: items 1 to 100 get 1, item 101 gets 2, and item 999 gets
        // 10.
        const int objective = 1 + (i - 1) / 100;
        writeContentFile(paths.stem(kSubject, n), bench::formulaRtf(u"ข้อ %1 ถ้า x เป็นจำนวนจริง จงหาค่าของ x"_s.arg(i)), key);
        QStringList fields{u"no1"_s,         u"stem"_s,      u"correct"_s,  u"nonum"_s,  u"objtext"_s,
                           u"ana_detail1"_s, u"an0"_s,       u"an1"_s,      u"an2"_s,    u"an3"_s,
                           u"an4"_s,         u"pickcount"_s, u"lastpick"_s, u"anadate"_s};
        // The values must stay in the same order as the fields above. The correct answer holds the
        // path of choice 2, so every item's key is its second choice.
        QVariantList values{n,
                            paths.stem(kSubject, n),
                            paths.choice(kSubject, n, 2),
                            objective,
                            u"จุดประสงค์การเรียนรู้ที่ %1"_s.arg(objective),
                            assemblyCategories()[i % 3],
                            u"(ก)."_s,
                            u"(ข)."_s,
                            u"(ค)."_s,
                            u"(ง)."_s,
                            u"(จ)."_s,
                            i % 4,
                            QDate(2026, 1, 1 + i % 28),
                            QDate(2025, 12, 1)};
        // Twelve statistics columns follow the fourteen base ones. Each value is "0." plus 10 +
        // (i*7 + s*13) % 90, always two digits from 10 to 99; for example, i = 1 and s = 1 give 10
        // + 20 = "0.30".
        const char* stats[] = {"pbi1", "p1", "pbi2", "p2", "pbi3", "p3", "pbi4", "p4", "pbi5", "p5", "pbi6", "p6"};
        for (int s = 0; s < 12; ++s) {
            fields << QLatin1String(stats[s]);
            values << u"0.%1"_s.arg(10 + (i * 7 + s * 13) % 90);
        }
        const char* choiceFields[] = {"ans0", "ans1", "ans2", "ans3", "ans4"};
        for (int k = 1; k <= 5; ++k) {
            writeContentFile(paths.choice(kSubject, n, k), bench::formulaRtf(u"x = %1"_s.arg(k)), key);
            fields << QLatin1String(choiceFields[k - 1]);
            values << paths.choice(kSubject, n, k);
        }
        // One row per item, and its field list is rebuilt each pass because the loops append to
        // it.
        app->db().insertRow(itemTableName(kSubject), fields, values);
    }
    tx.commit();
    return app;
}

// The fixture is destroyed when this returns, so the items are fully read into the vector first.
std::vector<Item> items999() {
    auto app = bank999();
    auto subject = loadSubject(app->bank, kSubject);
    return SubjectItems(app->bank, subject.value()).list().value();
}

}  // namespace velloq
