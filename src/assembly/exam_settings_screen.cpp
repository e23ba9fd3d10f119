#include "assembly/exam_settings_screen.h"

#include "ui/screen_names.h"

namespace velloq {

ExamSettingsScreen::ExamSettingsScreen(AppContext& context) : Screen(context, screens::examSettings) {}

ExamSettingsScreen::~ExamSettingsScreen() = default;

void ExamSettingsScreen::onLoad() {}

}  // namespace velloq
