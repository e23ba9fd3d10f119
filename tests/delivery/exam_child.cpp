// The program of the kill test: opens the store of the data folder it is given, starts the exam of kill_exam.h for
// examinee 12345 on the real question paper, answers 17 positions, prints the choice orders and the time left, says
// READY and waits to be killed.
#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "app/screen_registry.h"
#include "app_fixture.h"
#include "bank/bank.h"
#include "bank/exam_progress.h"
#include "delivery/exam_session.h"
#include "delivery/question_paper_screen.h"
#include "kill_exam.h"
#include "platform/settings.h"
#include "scripted_dialogs.h"
#include "seeded_random.h"
#include "store/database.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"
#include "ui/shared_state.h"

using namespace velloq;

int main(int argc, char** argv) {
    QApplication qapp(argc, argv);
    QTextStream out(stdout);
    const QStringList args = QCoreApplication::arguments();
    // The data folder must be the first argument; each failing step prints a FAIL line and exits
    // with its own code, 2 to 5.
    if (args.size() < 2) {
        out << "FAIL usage: exam_child DATA_DIR\n";
        return 2;
    }
    const Settings settings = loadSettings(args[1]).settings;
    setPasswordHashCost(settings.passwordHashCost);
    // OpenMode::Existing requires the store to be there already in the given folder.
    auto db = Database::open(settings.storeFile, settings.storePassword, Database::OpenMode::Existing);
    if (!db) {
        out << "FAIL store: " << db.message() << "\n";
        return 3;
    }
    Bank bank(*db.value(), settings.contentFolder(), settings.contentKey);
    test::ScriptedDialogs dialogs;
    SharedState state;
    test::FixedClock clock;
    test::SeededRandom random(2026);
    test::CountingBeeper beeper;
    // Every context field points at a local of main, and the context is filled before ScreenHost
    // is built from it.
    AppContext ctx;
    ctx.state = &state;
    ctx.db = db.value().get();
    ctx.bank = &bank;
    ctx.dialogs = &dialogs;
    ctx.clock = &clock;
    ctx.random = &random;
    ctx.beeper = &beeper;
    ctx.settings = &settings;
    ScreenHost host(ctx);
    registerAllScreens(host);

    // The clock is set before the exam is prepared and shown, so the exam starts at the kill start
    // time.
    clock.set(test::kill::start());
    test::prepareExam(state, bank, test::kill::subject(), test::kill::examNumbers(), QStringLiteral("1"),
                      QStringLiteral("0"), 1);
    host.show(screens::questionPaper);
    auto* paper = host.findAs<QuestionPaperScreen>(screens::questionPaper);
    // A missing screen or session leaves this null, and the scripted dialog messages are joined
    // with '|' to explain why.
    ExamSession* session = paper ? paper->session() : nullptr;
    if (!session) {
        out << "FAIL no exam: " << dialogs.messages().join(u'|') << "\n";
        return 4;
    }
    for (int p : test::kill::answeredPositions()) {
        if (const Status s = session->setAnswer(p, test::kill::answerAt(p)); !s) {
            out << "FAIL answer " << p << ": " << s.message() << "\n";
            return 5;
        }
    }
    // Moving the clock by kUsedSeconds (437) and ticking makes the remaining time reflect what the
    // child has used.
    clock.set(test::kill::start().addSecs(test::kill::kUsedSeconds));
    session->tick();
    // These lines let the resuming test compare choice orders and time left.
    out << "CHOICES " << ExamProgress::ordersText(state.shown_choices) << "\n";
    out << "REMAINING " << session->remainingSeconds() << "\n";
    // Qt::endl flushes, so READY reaches the reader before the event loop blocks.
    out << "READY" << Qt::endl;
    return qapp.exec();  // until killed
}
