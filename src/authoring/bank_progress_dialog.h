#pragma once

#include <QElapsedTimer>
#include <QPointer>
#include <QString>

#include "bank/bank_change.h"

class QProgressDialog;
class QWidget;

namespace velloq {

// Shows how far a bank change (a delete with renumbering over a big subject) has come. The dialog appears only
// when the change takes longer than a blink; while it runs the windows keep being painted but take no input, so
// nobody can start another command in the middle of the change. The change cannot be cancelled half-way.
class BankProgressDialog {
public:
    BankProgressDialog(QWidget* parent, QString title, int showAfterMs = 400);
    ~BankProgressDialog();
    BankProgressDialog(const BankProgressDialog&) = delete;
    BankProgressDialog& operator=(const BankProgressDialog&) = delete;

    // The callback to hand to the bank change.
    BankChange::Progress callback();
    // Whether the dialog was shown during the change.
    bool wasShown() const { return m_shown; }

private:
    void report(BankChange::Stage stage, int done, int total);

    QWidget* m_parent;
    QString m_title;
    int m_showAfterMs;
    QElapsedTimer m_started;
    qint64 m_lastPaint = -1;
    QPointer<QProgressDialog> m_dialog;
    bool m_shown = false;
};

}  // namespace velloq
