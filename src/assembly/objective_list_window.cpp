#include "assembly/objective_list_window.h"

#include "ui/screen_names.h"

namespace velloq {

ObjectiveListWindow::ObjectiveListWindow(AppContext& context) : Screen(context, screens::objectiveList) {}

ObjectiveListWindow::~ObjectiveListWindow() = default;

void ObjectiveListWindow::onLoad() {}

}  // namespace velloq
