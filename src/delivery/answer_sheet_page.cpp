#include "delivery/answer_sheet_page.h"

#include "ui/screen_names.h"

namespace velloq {

AnswerSheetPage::AnswerSheetPage(AppContext& context, int page)
    : Screen(context, screens::answerSheetPage(page)), m_page(page) {}

AnswerSheetPage::~AnswerSheetPage() = default;

void AnswerSheetPage::onLoad() {}

void AnswerSheetPage::lockAnswers() {}

}  // namespace velloq
