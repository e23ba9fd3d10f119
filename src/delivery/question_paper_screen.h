#pragma once

#include "ui/screen.h"

namespace velloq {

class ExamSession;

// The question paper (Form2): the exam an examinee takes, one item at a time (file mode) or as one text (plain
// mode), with the countdown. It owns the exam session that the answer sheets share.
class QuestionPaperScreen : public Screen {
    Q_OBJECT

public:
    explicit QuestionPaperScreen(AppContext& context);
    ~QuestionPaperScreen() override;

    void onLoad() override;

    // The exam being taken; nullptr before it opened.
    ExamSession* session() const;
    // The position shown (1 … N).
    int currentPosition() const;
};

}  // namespace velloq
