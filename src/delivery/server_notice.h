#pragma once

#include <QLabel>

namespace velloq {

class ExamSession;

// The line an answer sheet shows while the server of the bank cannot be reached: the examinee goes on answering,
// the answers are kept on the station, and they are written when the server is back. Hidden otherwise.
class ServerNotice : public QLabel {
    Q_OBJECT

public:
    explicit ServerNotice(QWidget* parent);
    // Follows the exam's server from now on (nullptr: stays hidden).
    void follow(ExamSession* exam);

    static QString lostText();
};

}  // namespace velloq
