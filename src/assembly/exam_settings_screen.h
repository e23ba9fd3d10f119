#pragma once

#include "ui/screen.h"

namespace velloq {

// The exam settings screen (Form27): a controller sets the time limit and the shuffle of choices and saves the exam; an
// examinee sees the saved settings read-only and starts the exam.
class ExamSettingsScreen : public Screen {
    Q_OBJECT

public:
    explicit ExamSettingsScreen(AppContext& context);
    ~ExamSettingsScreen() override;

    void onLoad() override;
};

}  // namespace velloq
