#pragma once

#include <optional>

#include "bank/subjects.h"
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
    // The subject listed under that name code; nullopt (after a message when the store failed) when there is none.
    std::optional<SubjectEntry> findSubject(const QString& nameCode);
    void buildMenus();

    QComboBox* m_levels;
    QListWidget* m_subjects;
};

}  // namespace velloq
