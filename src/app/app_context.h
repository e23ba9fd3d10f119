#pragma once

namespace velloq {

class Beeper;
class Clock;
class Database;
class Dialogs;
class Random;
class ScreenHost;
struct Settings;
struct SharedState;

// What every screen receives: the shared state, the store and the platform services.
struct AppContext {
    SharedState* state = nullptr;
    Database* db = nullptr;
    Dialogs* dialogs = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    Beeper* beeper = nullptr;
    const Settings* settings = nullptr;
    ScreenHost* host = nullptr;
};

}  // namespace velloq
