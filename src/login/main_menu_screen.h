#pragma once

#include "ui/screen.h"

class QComboBox;
class QListWidget;
class QMenu;

namespace velloq {

// The main menu: class levels and their subjects, and every command of the program.
class MainMenuScreen : public Screen {
    Q_OBJECT

public:
    explicit MainMenuScreen(AppContext& context);
    void onLoad() override;
    void onActivate() override;

    void selectLevel(int index);  // fills the subject list
    void startExam();             // the exam button, both roles

private:
    enum class Who { Everyone, Controller };
    // Adds a command whose target screen exists in this build; commands of the controller do nothing for others.
    QAction* addCommand(QMenu* menu, const QString& caption, const char* name, const QString& shortcut, Who who,
                        const QString& target, std::function<void()> action);
    // The subject commands: sets the current subject, or shows `emptyMessage` when none is chosen.
    void openForSubject(const QString& formName, const QString& emptyMessage, bool closeMenu);
    bool findSubject(const QString& nameCode, int* code, QVariant* tag2, QString* tag3);
    void buildMenus();

    QComboBox* m_levels;
    QListWidget* m_subjects;
};

}  // namespace velloq
