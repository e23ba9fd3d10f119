#pragma once

namespace velloq {

class Bank;
class Beeper;
class Clock;
class Database;
class Dialogs;
class ExamSession;
class Printing;
class Random;
class ScreenHost;
struct Settings;
struct SharedState;

// What every screen receives: the shared state, the bank and the platform services.
struct AppContext {
    SharedState* state = nullptr;
    Database* db = nullptr;  // for the grid model over record sets; everything else goes through the bank
    Bank* bank = nullptr;
    Dialogs* dialogs = nullptr;
    Clock* clock = nullptr;
    Random* random = nullptr;
    Beeper* beeper = nullptr;
    Printing* printing = nullptr;
    const Settings* settings = nullptr;
    ScreenHost* host = nullptr;
    // The exam being taken, while the question paper that owns it is loaded; nullptr otherwise.
    ExamSession* exam = nullptr;
};

}  // namespace velloq
