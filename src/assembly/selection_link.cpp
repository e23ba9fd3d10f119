/*
 * Lets the windows that feed the exam find the selection screen through the screen host, by its
 * registered name, and read the current subject's items from the bank. Each helper reports a
 * failure in a dialog parented to the calling screen and then returns an empty result, so a caller
 * only checks the return.
 */
#include "assembly/selection_link.h"

#include "assembly/item_selection_screen.h"
#include "bank/subject.h"
#include "platform/dialogs.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

ItemSelectionScreen* openSelectionScreen(Screen& from) {
    auto* selection = from.ctx().host->findAs<ItemSelectionScreen>(screens::itemSelection);
    if (!selection)
        from.ctx().dialogs->message(&from, QStringLiteral("กรุณาเปิดหน้าจอเลือกข้อสอบก่อน"), QString(),
                                    Dialogs::Icon::Information);
    return selection;
}

std::optional<std::vector<Item>> currentSubjectItems(Screen& from) {
    AppContext& ctx = from.ctx();
    // The subject is the one whose number is in shared state, so the items follow the subject
    // chosen last.
    Result<Subject> subject = loadSubject(*ctx.bank, ctx.state->subject_no);
    if (!subject) {
        ctx.dialogs->message(&from, subject.message(), QString(), Dialogs::Icon::Critical);
        return std::nullopt;
    }
    Result<std::vector<Item>> items = SubjectItems(*ctx.bank, subject.value()).list();
    // A failed subject read has already returned, so this query always runs on a loaded subject.
    if (!items) {
        ctx.dialogs->message(&from, items.message(), QString(), Dialogs::Icon::Critical);
        return std::nullopt;
    }
    return std::move(items).value();
}

}  // namespace velloq
