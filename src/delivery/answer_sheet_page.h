#pragma once

#include <array>

#include "ui/screen.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;

namespace velloq {

class ServerNotice;

class ExamSession;

// One page of the multiple-choice answer sheet (Form3 … Form10 for pages 1 … 8): forty positions, one group of
// choice buttons each. Marks go straight to the exam session of the question paper.
//
// Names tests and other screens find: each position n has a frame "Frame<n>" holding its number label and the
// buttons "Option<n>_<element>" (element 0 … 4 for choice box 1 … 5) of its button group "Option<n>"; the
// header labels are "Label1" … "Label5" over positions 1 … 20 of the page and "Label45_0" … "Label45_4" over
// positions 21 … 40; "Command1" sends the answers, "Command2" and "Command3" turn the pages.
class AnswerSheetPage : public Screen {
    Q_OBJECT

public:
    static constexpr int kPositionsPerPage = 40;

    AnswerSheetPage(AppContext& context, int page);
    ~AnswerSheetPage() override;

    void onLoad() override;
    void onActivate() override;

    int page() const { return m_page; }
    // The first and last position (1-based) this page can hold.
    int firstPosition() const { return kPositionsPerPage * (m_page - 1) + 1; }
    int lastPosition() const { return kPositionsPerPage * m_page; }
    // Disables the choice buttons of every position of this page (the time is up); the marks stay.
    void lockAnswers();
    bool isLocked() const { return m_locked; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    struct Row {
        QFrame* frame = nullptr;
        QButtonGroup* group = nullptr;
    };

    QWidget* buildColumn(QWidget* parent, int firstRow, const QString& headerPrefix, bool numberedHeader);
    Row& rowOf(int position) { return m_rows[static_cast<size_t>(position - firstPosition())]; }
    void addOptions(int choices);
    void setHeaders(const ExamSession* exam, int positions, int choices);
    void mark(int position, int element);
    // Shows the mark the session holds for a position of this page.
    void showMark(int position);
    void showMarks();
    void nextPage();
    void previousPage();
    void send();

    int m_page;
    bool m_locked = false;
    std::array<Row, kPositionsPerPage> m_rows{};
    std::array<QLabel*, 5> m_header1{};
    std::array<QLabel*, 5> m_header2{};
    QLabel* m_timeUpNote = nullptr;
    ServerNotice* m_serverNotice = nullptr;
    QPushButton* m_send = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_previous = nullptr;
};

}  // namespace velloq
