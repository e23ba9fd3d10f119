#pragma once

namespace velloq {

class Screen;

// mch1 / mold1 "โอนค่าความยากและอำนาจจำแนก": opens the statistics transfer over the add screen (forAdd) or the
// edit screen; the transfer writes into that screen's statistics boxes.
void openStatisticsTransfer(Screen& opener, bool forAdd);

}  // namespace velloq
