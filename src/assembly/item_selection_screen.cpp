#include "assembly/item_selection_screen.h"

#include "ui/screen_names.h"

namespace velloq {

ItemSelectionScreen::ItemSelectionScreen(AppContext& context) : Screen(context, screens::itemSelection) {}

ItemSelectionScreen::~ItemSelectionScreen() = default;

void ItemSelectionScreen::onLoad() {}

QStringList ItemSelectionScreen::candidateEntries() const { return {}; }

QStringList ItemSelectionScreen::selectedNumbers() const { return {}; }

void ItemSelectionScreen::appendSelected(const QStringList&) {}

void ItemSelectionScreen::unlockButtons() {}

}  // namespace velloq
