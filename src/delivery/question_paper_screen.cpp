#include "delivery/question_paper_screen.h"

#include "delivery/exam_session.h"
#include "ui/screen_names.h"

namespace velloq {

QuestionPaperScreen::QuestionPaperScreen(AppContext& context) : Screen(context, screens::questionPaper) {}

QuestionPaperScreen::~QuestionPaperScreen() = default;

void QuestionPaperScreen::onLoad() {}

ExamSession* QuestionPaperScreen::session() const { return nullptr; }

int QuestionPaperScreen::currentPosition() const { return 1; }

}  // namespace velloq
