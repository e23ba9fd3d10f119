#pragma once

namespace velloq {

class ScreenHost;

// Registers every screen of the program with the host, by form name.
void registerAllScreens(ScreenHost& host);

}  // namespace velloq
