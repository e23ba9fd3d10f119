#include "app/screen_registry.h"

#include "app/screen_host.h"
#include "authoring/add_item_screen.h"
#include "authoring/delete_subject_window.h"
#include "authoring/edit_item_screen.h"
#include "authoring/passage_window.h"
#include "authoring/picture_window.h"
#include "login/about_box.h"
#include "login/access_switch_screen.h"
#include "login/change_password_screen.h"
#include "login/intro_screen.h"
#include "login/login_screen.h"
#include "login/main_menu_screen.h"
#include "login/unlock_prompt.h"
#include "refdata/category_grid_screen.h"
#include "refdata/level_grid_screen.h"
#include "refdata/roster_grid_screen.h"
#include "refdata/roster_import_screen.h"
#include "refdata/subject_check_screen.h"
#include "refdata/subject_grid_screen.h"

namespace velloq {

namespace {
template <typename T>
void add(ScreenHost& host, const char* formName) {
    host.registerScreen(QLatin1String(formName), [](AppContext& c) -> Screen* { return new T(c); });
}
}  // namespace

void registerAllScreens(ScreenHost& host) {
    add<IntroScreen>(host, "Form42");
    add<LoginScreen>(host, "Form15");
    add<AboutBox>(host, "Form25");
    add<MainMenuScreen>(host, "Form12");
    add<ChangePasswordScreen>(host, "Form24");
    add<AccessSwitchScreen>(host, "Form38");
    add<UnlockPrompt>(host, "Form39");
    add<SubjectGridScreen>(host, "Form30");
    add<SubjectCheckScreen>(host, "Form32");
    add<RosterGridScreen>(host, "Form33");
    add<LevelGridScreen>(host, "Form34");
    add<RosterImportScreen>(host, "Form35");
    add<CategoryGridScreen>(host, "Form41");
    host.registerScreen(QStringLiteral("Form17"),
                        [](AppContext& c) -> Screen* { return new PictureWindow(c, PictureWindow::Kind::Add); });
    host.registerScreen(QStringLiteral("Form18"),
                        [](AppContext& c) -> Screen* { return new PictureWindow(c, PictureWindow::Kind::Change); });
    host.registerScreen(QStringLiteral("Form21"),
                        [](AppContext& c) -> Screen* { return new PassageWindow(c, PassageWindow::Kind::Add); });
    host.registerScreen(QStringLiteral("Form23"),
                        [](AppContext& c) -> Screen* { return new PassageWindow(c, PassageWindow::Kind::Edit); });
    add<AddItemScreen>(host, "Form13");
    add<EditItemScreen>(host, "Form14");
    add<DeleteSubjectWindow>(host, "Form40");
}

}  // namespace velloq
