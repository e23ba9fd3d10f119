#pragma once

#include <QVector>

#include "ui/screen.h"

class QLineEdit;
class QPushButton;
class QScrollArea;

namespace velloq {

class ServerNotice;

// The fill-in answer sheet (Form36): one answer box a position ("Text<n>" for position n, as many as the exam has
// items, in a scrolling list), each typed answer recorded in the exam session as it is typed; "Command1" sends
// them to be judged. The end of the time does not lock this sheet.
class FillInSheet : public Screen {
    Q_OBJECT

public:
    explicit FillInSheet(AppContext& context);
    ~FillInSheet() override;

    void onLoad() override;
    void onActivate() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void record(int position, const QString& text);
    // Shows the answer the session holds for a position.
    void showAnswer(int position);

    QScrollArea* m_area = nullptr;
    QWidget* m_rows = nullptr;
    QPushButton* m_send = nullptr;
    ServerNotice* m_serverNotice = nullptr;
    QVector<QLineEdit*> m_boxes;  // position n at n − 1
    bool m_writeFailed = false;
};

}  // namespace velloq
