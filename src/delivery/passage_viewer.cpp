#include "delivery/passage_viewer.h"

#include "ui/screen_names.h"

namespace velloq {

PassageViewer::PassageViewer(AppContext& context) : Screen(context, screens::passageViewer) {}

PassageViewer::~PassageViewer() = default;

void PassageViewer::onLoad() {}

}  // namespace velloq
