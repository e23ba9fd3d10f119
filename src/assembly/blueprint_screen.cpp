#include "assembly/blueprint_screen.h"

#include "ui/screen_names.h"

namespace velloq {

BlueprintScreen::BlueprintScreen(AppContext& context) : Screen(context, screens::blueprint) {}

BlueprintScreen::~BlueprintScreen() = default;

void BlueprintScreen::onLoad() {}

}  // namespace velloq
