/*
 * Hands in an exam from an answer sheet screen, and decides whether a sheet may close. Hand-in
 * asks about open positions, scores the answers, and records the end of the exam through the
 * shared ExamSession. It then swaps the sheets for the results screen.
 */
#include "delivery/answer_hand_in.h"

#include "delivery/exam_guard.h"
#include "delivery/exam_session.h"
#include "platform/dialogs.h"
#include "ui/screen.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

namespace velloq {

namespace {
const QString kSendTitle = QStringLiteral("ส่งคำตอบ");
}  // namespace

int unansweredCount(const ExamSession& exam) {
    int open = 0;
    for (int position = 1; position <= exam.positionCount(); ++position)
        if (exam.answer(position).isEmpty()) ++open;
    return open;
}

bool handInAnswers(Screen& sheet, bool typedAnswers) {
    AppContext& ctx = sheet.ctx();
    ExamSession* exam = ctx.exam;
    if (!exam) return false;
    if (const int open = unansweredCount(*exam); open > 0) {
        const QString ask = QStringLiteral("ยังไม่ได้ทำอีก %1 ข้อ จากทั้งหมด %2 ข้อ\nต้องการส่งคำตอบเลยหรือไม่")
                                .arg(open)
                                .arg(exam->positionCount());
        // Declining leaves the exam unscored and the sheet open.
        if (!ctx.dialogs->question(&sheet, ask, kSendTitle)) return false;
    }
    if (typedAnswers)
        exam->scoreFillIn();
    else
        exam->scoreChoices();
    // A failed save of the exam's end is only reported; the results screen still opens.
    if (const Status s = exam->finish(); !s)
        ctx.dialogs->message(&sheet, QStringLiteral("บันทึกการจบการสอบไม่ได้: %1").arg(s.message()), QString(),
                             Dialogs::Icon::Warning);

    ScreenHost& host = *ctx.host;
    const QString sender = sheet.formName();
    host.show(screens::results);
    host.hide(screens::questionPaper);
    for (int page = 1; page <= screens::kAnswerSheetPages; ++page)
        if (screens::answerSheetPage(page) != sender) host.hide(screens::answerSheetPage(page));
    // The first page stays loaded, hidden, until the results screen closes the exam; any other sheet goes.
    if (sender == screens::answerSheetPage(1))
        host.hide(sender);
    else
        host.unload(sender);
    return true;
}

bool sheetMayClose(AppContext& context, QWidget* sheet) {
    // With no exam running, any sheet may close. Otherwise the controller must allow it, and
    // leaving abandons the exam.
    if (!examInProgress(context)) return true;
    if (!controllerAllowsLeaving(context, sheet)) return false;
    abandonExam(context);
    return true;
}

}  // namespace velloq
