#pragma once

#include <optional>
#include <vector>

#include "bank/items.h"

namespace velloq {

class ItemSelectionScreen;
class Screen;

// What the criteria, objective-list and blueprint windows share: the selection screen they append to, and the
// items of the current subject. Each shows its own failure to the teacher through the dialogs of `from`.

// The open selection screen; nullptr (after telling the teacher) when it is not open.
ItemSelectionScreen* openSelectionScreen(Screen& from);
// The current subject's items in number order; nullopt (after showing why) when they cannot be read.
std::optional<std::vector<Item>> currentSubjectItems(Screen& from);

}  // namespace velloq
