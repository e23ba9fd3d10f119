#include "delivery/fill_in_sheet.h"

#include "ui/screen_names.h"

namespace velloq {

FillInSheet::FillInSheet(AppContext& context) : Screen(context, screens::fillInSheet) {}

FillInSheet::~FillInSheet() = default;

void FillInSheet::onLoad() {}

}  // namespace velloq
