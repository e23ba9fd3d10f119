/*
 * Builds the hidden warning label an answer sheet shows while the exam's server is unreachable.
 * follow() then keeps the label's visibility equal to the session's serverLost state.
 */
#include "delivery/server_notice.h"

#include "delivery/exam_session.h"

namespace velloq {

ServerNotice::ServerNotice(QWidget* parent) : QLabel(lostText(), parent) {
    setObjectName(QStringLiteral("ServerNotice"));
    setWordWrap(true);
    setStyleSheet(QStringLiteral("QLabel#ServerNotice { background: #fff4c2; color: #8a1c00; border: 1px solid #e0b000;"
                                 " padding: 6px; }"));
    hide();
}

QString ServerNotice::lostText() {
    return QStringLiteral("ขณะนี้ติดต่อเครื่องแม่ข่ายไม่ได้ คำตอบของท่านเก็บไว้ในเครื่องนี้แล้ว ทำข้อสอบต่อได้ตามปกติ "
                          "และอย่าปิดโปรแกรม เมื่อติดต่อได้อีกครั้งโปรแกรมจะส่งคำตอบไปเก็บให้เอง");
}

void ServerNotice::follow(ExamSession* exam) {
    if (!exam) return;
    // The current state is applied first because the signal only reports later changes, so a
    // session that is already lost shows the notice at once.
    setVisible(exam->serverLost());
    connect(exam, &ExamSession::serverLostChanged, this, &QWidget::setVisible);
}

}  // namespace velloq
