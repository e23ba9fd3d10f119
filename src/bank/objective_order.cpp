#include "bank/objective_order.h"

#include <QRegularExpression>

#include <algorithm>

#include "bank/item_numbers.h"
#include "bank/content_store.h"
#include "content/content_paths.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq {

namespace {

// The content paths the ordering moves are those of the standard form the add screen writes: a file name of
// letter, subject digits, three-digit number and (for choices) the choice digit. Any other text stays as it is.
bool isStandardChoice(const QString& stored) {
    static const QRegularExpression re(QStringLiteral("^m\\d{1,3}\\d{3}[1-5]\\.rtf$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(storedFileName(stored)).hasMatch();
}
bool isStandardStem(const QString& stored) {
    static const QRegularExpression re(QStringLiteral("^n\\d{1,3}\\d{3}\\.rtf$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(storedFileName(stored)).hasMatch();
}
bool isStandardPassage(const QString& stored) {
    static const QRegularExpression re(QStringLiteral("^mass\\d{1,3}\\d{3}\\.rtf$"), QRegularExpression::CaseInsensitiveOption);
    return re.match(storedFileName(stored)).hasMatch();
}

struct Entry {
    int position;    // in the record set, which is in number order
    QVariant objective;
    QString number;
};

}  // namespace

Result<int> orderItemsByObjective(Database& db, const Subject& subject, const ContentStore& content,
                                  const BankChange::Progress& progress) {
    int count = 0;
    BankChange change(db, content);
    change.setProgress(progress);
    Status s = change.commit([&]() -> Status {
        // Read inside the change's transaction, in number order: what is sorted is what is renumbered.
        auto opened = db.openTable(subject.table(), {}, {QStringLiteral("no1")});
        if (!opened) return opened.status();
        RecordSet& items = *opened.value();
        std::vector<Entry> order;
        for (int i = 0; !items.eof(); items.moveNext(), ++i)
            order.push_back({i, items.field(item::nonum), items.text(item::no1)});
        // Objective number first (an empty objective first of all); within one objective the number order stays.
        std::stable_sort(order.begin(), order.end(), [](const Entry& a, const Entry& b) {
            return compareValues(a.objective, b.objective) < 0;
        });
        count = static_cast<int>(order.size());
        int n = 0;
        for (const Entry& e : order) {
            const QString fresh = itemNumberText(++n);
            if (Status p = items.setAbsolutePosition(e.position); !p) return p;
            if (items.text(item::no1) == fresh) continue;
            if (Status ed = items.edit(); !ed) return ed;
            if (Status nn = items.setField(item::no1, fresh); !nn) return nn;
            auto moveIf = [&](int field, bool (*standard)(const QString&), bool choice) -> Status {
                const QVariant v = items.field(field);
                if (!v.isValid() || !standard(v.toString())) return Status::ok();
                const QString stored = v.toString();
                const QString renamed =
                    choice ? renumberedChoicePath(stored, fresh) : renumberedStemPath(stored, fresh);
                change.move(content.locate(stored), content.locate(renamed));
                return items.setField(field, renamed);
            };
            for (int f : {int(item::ans0), int(item::ans1), int(item::ans2), int(item::ans3), int(item::ans4)})
                if (Status m = moveIf(f, isStandardChoice, true); !m) return m;
            if (Status m = moveIf(item::stem, isStandardStem, false); !m) return m;
            if (Status m = moveIf(item::richt, isStandardPassage, false); !m) return m;
            const QVariant answer = items.field(item::correct);
            if (answer.isValid() && isStandardChoice(answer.toString()))
                if (Status a = items.setField(item::correct, renumberedChoicePath(answer.toString(), fresh)); !a)
                    return a;
            if (Status u = items.update(); !u) return u;
        }
        return Status::ok();
    });
    if (!s) return Result<int>(s);
    return count;
}

}  // namespace velloq
