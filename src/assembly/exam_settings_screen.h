#pragma once

#include <QString>

#include <optional>

#include "ui/screen.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velloq {

// The exam settings screen (Form27): a controller sets the time limit and the shuffle of choices and saves the exam; an
// examinee sees the saved settings read-only and starts the exam.
class ExamSettingsScreen : public Screen {
    Q_OBJECT

public:
    explicit ExamSettingsScreen(AppContext& context);
    ~ExamSettingsScreen() override;

    void onLoad() override;
    void onActivate() override;

private:
    // Hours "0", minutes "0", choices kept in order, everything editable; the shuffle option only for subjects
    // that are not true/false.
    void resetControls();
    // Shows the stored exam's settings read-only; false when the examinee was sent back to the login screen.
    bool showStoredExam();
    void accept();
    void saveExam();
    void startStoredExam();
    // Hands the exam to delivery: the question paper, which opens the answer sheet of the exam's kind itself. The
    // controller's item selection closes first.
    void handOver();
    // Unloads this screen and shows another.
    void leaveTo(const QString& form);
    // The kind (`tag1`, upper case) of the exam's subject; nullopt after a message when it cannot be read.
    std::optional<QString> examSubjectKind(bool mustExist);
    void selectHours(const QString& hours);

    QLabel* m_summary = nullptr;
    QGroupBox* m_frame = nullptr;
    QRadioButton* m_keep = nullptr;
    QRadioButton* m_shuffle = nullptr;
    QComboBox* m_hours = nullptr;
    QLineEdit* m_minutes = nullptr;
    QPushButton* m_ok = nullptr;
};

}  // namespace velloq
