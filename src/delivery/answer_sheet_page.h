#pragma once

#include "ui/screen.h"

namespace velloq {

// One page of the multiple-choice answer sheet (Form3 … Form10 for pages 1 … 8): forty positions, one group of
// choice buttons each. Marks go straight to the exam session of the question paper.
class AnswerSheetPage : public Screen {
    Q_OBJECT

public:
    AnswerSheetPage(AppContext& context, int page);
    ~AnswerSheetPage() override;

    void onLoad() override;

    int page() const { return m_page; }
    // Disables the choice buttons of every position of this page (the time is up); the marks stay.
    void lockAnswers();

private:
    int m_page;
};

}  // namespace velloq
