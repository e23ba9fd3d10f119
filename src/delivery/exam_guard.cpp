/*
 * Guards leaving a running exam and tears its screens down. examInProgress tells whether a close
 * needs the controller's password. controllerAllowsLeaving asks for that password and checks it
 * against the stored one. abandonExam ends the run in the store, unloads every exam screen through
 * closeExamScreens and shows the login screen.
 */
#include "delivery/exam_guard.h"

#include "delivery/exam_session.h"
#include "platform/dialogs.h"
#include "platform/password_hash.h"
#include "ui/app_context.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

bool examInProgress(const AppContext& context) { return context.exam && context.exam->inProgress(); }

bool controllerAllowsLeaving(AppContext& context, QWidget* parent) {
    const auto typed = context.dialogs->password(
        parent, QStringLiteral("กำลังสอบอยู่ ต้องให้อาจารย์ใส่รหัสผ่านก่อนจึงจะปิดข้อสอบได้ (คำตอบที่ทำไว้จะไม่ถูกตรวจ)"),
        QStringLiteral("ปิดข้อสอบ"));
    // A cancelled dialog gives no value and ends here without any message.
    if (!typed) return false;
    if (verifyPassword(*typed, context.state->controller_password)) return true;
    context.dialogs->message(parent, QStringLiteral("รหัสผ่านไม่ถูกต้อง การสอบยังดำเนินต่อไป"), QString(),
                             Dialogs::Icon::Warning);
    return false;
}

void closeExamScreens(AppContext& context) {
    ScreenHost& host = *context.host;
    // Unloads every answer-sheet page from 1 to kAnswerSheetPages, whether or not it was ever
    // shown.
    for (int page = 1; page <= screens::kAnswerSheetPages; ++page) host.unload(screens::answerSheetPage(page));
    for (const QString& form : {screens::fillInSheet, screens::pictureViewer, screens::passageViewer,
                                screens::questionPaper})
        host.unload(form);
}

void abandonExam(AppContext& context) {
    if (context.exam) {
        const Status s = context.exam->finish();
        // A failed finish is only reported, with no parent because the exam screens are about to
        // close; the screens close and the login screen shows regardless.
        if (!s) context.dialogs->message(nullptr, s.message(), QString(), Dialogs::Icon::Warning);
    }
    closeExamScreens(context);
    context.host->show(screens::login);
}

}  // namespace velloq
