#include "assembly/criteria_screen.h"

#include "ui/screen_names.h"

namespace velloq {

CriteriaScreen::CriteriaScreen(AppContext& context) : Screen(context, screens::criteria) {}

CriteriaScreen::~CriteriaScreen() = default;

void CriteriaScreen::onLoad() {}

}  // namespace velloq
