#pragma once

#include <QString>
#include <QVariant>
#include <array>

#include "ui/screen.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velloq {

class ExamSession;
class RichTextBox;
struct ExamPosition;

// The question paper (Form2): the exam an examinee takes, one item at a time (file mode) or as one text (plain
// mode), with the countdown. It owns the exam session that the answer sheets share: the session opens when the
// screen is first shown (resuming a run a crash left, with the controller's password), and ctx().exam names it for
// as long as the screen is loaded.
class QuestionPaperScreen : public Screen {
    Q_OBJECT

  public:
    explicit QuestionPaperScreen(AppContext& context);
    ~QuestionPaperScreen() override;

    void onLoad() override;
    void onActivate() override;

    // The exam being taken; nullptr before it opened.
    ExamSession* session() const;
    // The position next and previous move from (1 … N; 0 after previous on the first position).
    int currentPosition() const { return m_current; }
    // The position shown now (Label3): the current one, or the one a search showed.
    int shownPosition() const { return m_shown; }
    bool timeIsUp() const { return m_timeUp; }

    // Next, previous and search, as their buttons do (the exam document editor steps with next()).
    void next();
    void previous();
    void search();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // Opens the session (after the controller's password when a run was left unfinished), lays the screen out,
    // shows the first item or the whole exam, the answer sheet and starts the countdown. False when the screen left.
    bool openExam();
    bool resumeAllowed();
    // Unloads this screen and shows the login screen after the message; a controller whose exam could not open
    // goes back to the main menu instead, unless `toLogin`.
    void leave(const QString& message, bool toLogin = false);
    void applyLayout();
    void showPosition(int position);
    void showMissing(const ExamPosition& position);
    void fillBox(RichTextBox* box, const QVariant& stored);
    void showWholeExam();
    void openPictures();
    void openPassage();
    void showPictureViewerFor(int position);
    void print();
    void saveText();
    void updateClock();
    void warn();
    void endOfTime();

    ExamSession* m_session = nullptr;
    bool m_opened = false;
    bool m_timeUp = false;
    int m_current = 1;
    int m_shown = 1;

    QLabel* m_numberCaption = nullptr;
    QLabel* m_number = nullptr;  // Label3
    QLineEdit* m_clock = nullptr;
    QLineEdit* m_end = nullptr;
    QWidget* m_itemPage = nullptr;
    RichTextBox* m_stem = nullptr;
    std::array<RichTextBox*, 5> m_choices{};
    std::array<QLabel*, 5> m_labels{};
    RichTextBox* m_whole = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_search = nullptr;
    QPushButton* m_pictures = nullptr;
    QPushButton* m_passage = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_save = nullptr;
};

}  // namespace velloq
