#include "delivery/picture_viewer.h"

#include "ui/screen_names.h"

namespace velloq {

PictureViewer::PictureViewer(AppContext& context) : Screen(context, screens::pictureViewer) {}

PictureViewer::~PictureViewer() = default;

void PictureViewer::onLoad() {}

}  // namespace velloq
