#pragma once

#include <QString>

class QWidget;

namespace velloq {

class ExamSession;
class Screen;
struct AppContext;

// What the two kinds of answer sheet share: sending the answers and closing a sheet while the exam runs.

// The number of positions without an answer.
int unansweredCount(const ExamSession& exam);

// Sends the answers from `sheet`: asks first when positions are unanswered, scores them into the shared state
// (by choice, or by typed answers for the fill-in sheet), ends the run in the store and hands over to the results
// screen, hiding the question paper and the sheets. False when the examinee chose to go on answering or no exam
// is open.
bool handInAnswers(Screen& sheet, bool typedAnswers);

// Whether a sheet may close through its close box: always when no exam is running; during an exam only with the
// controller's password, and the exam is then abandoned (every exam screen closes, the login screen shows).
bool sheetMayClose(AppContext& context, QWidget* sheet);

}  // namespace velloq
