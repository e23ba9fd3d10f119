#pragma once

class QWidget;

namespace velloq {

struct AppContext;

// Whether an exam is being taken: an exam session is open and its answers have not been sent.
bool examInProgress(const AppContext& context);

// Before a screen of a running exam closes: asks for the controller's password (an examinee cannot leave an exam,
// nor buy time by closing it). True when the password is right; a wrong one says so, a cancel says nothing.
bool controllerAllowsLeaving(AppContext& context, QWidget* parent);

// Ends the exam being taken without scoring it: its run leaves the store, every exam screen closes and the login
// screen shows. Safe to call from a close event of one of those screens.
void abandonExam(AppContext& context);

// Closes every screen of the exam (the question paper, the answer sheets, the viewers) after the answers were sent
// or the exam was abandoned.
void closeExamScreens(AppContext& context);

}  // namespace velloq
