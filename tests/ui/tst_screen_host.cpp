// The screen host: load, show and activate, hide, unload, screens shown over others, the close box.
#include <QtTest>

#include "ui/screen.h"
#include "ui/screen_host.h"

using namespace velloq;

namespace {
// Counts onLoad and onActivate calls into integers the test owns, so the test can see how often
// the host loaded and activated each screen.
class CountingScreen : public Screen {
public:
    CountingScreen(AppContext& c, const QString& name, int* loads, int* activations)
        : Screen(c, name), m_loads(loads), m_activations(activations) {}
    void onLoad() override { ++*m_loads; }
    void onActivate() override { ++*m_activations; }

private:
    int* m_loads;
    int* m_activations;
};
}  // namespace

class TestScreenHost : public QObject {
    Q_OBJECT

private:
    AppContext m_ctx;
    std::unique_ptr<ScreenHost> m_host;
    // Index 0 counts for Form1 and index 1 for Form2.
    int m_loads[2] = {0, 0};
    int m_activations[2] = {0, 0};

private slots:
    // Every test starts with a fresh context, a fresh host and zeroed counters. Each factory
    // writes into its own pair of counters.
    void init() {
        m_ctx = AppContext();
        m_host = std::make_unique<ScreenHost>(m_ctx);
        for (int i = 0; i < 2; ++i) {
            m_loads[i] = m_activations[i] = 0;
            const QString name = QStringLiteral("Form%1").arg(i + 1);
            m_host->registerScreen(name, [this, i, name](AppContext& c) {
                return new CountingScreen(c, name, &m_loads[i], &m_activations[i]);
            });
        }
    }
    void cleanup() {
        // The host is destroyed first. Then pending deferred deletions are run, so screens
        // released with deleteLater are gone before the next init.
        m_host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void loadShowActivate() {
        QVERIFY(!m_host->knows(QStringLiteral("Form9")));
        // An unregistered name gives a null screen from show.
        QVERIFY(!m_host->show(QStringLiteral("Form9")));
        // Loading builds the screen and runs onLoad, but neither shows nor activates it.
        Screen* a = m_host->load(QStringLiteral("Form1"));
        QCOMPARE(m_loads[0], 1);
        QCOMPARE(m_activations[0], 0);
        QVERIFY(!a->isVisible());
        QCOMPARE(m_host->show(QStringLiteral("Form1")), a);
        QCOMPARE(m_loads[0], 1);  // loaded once
        QCOMPARE(m_activations[0], 1);
        QVERIFY(a->isVisible());
        QCOMPARE(a->objectName(), QStringLiteral("Form1"));
        m_host->hide(QStringLiteral("Form1"));
        QVERIFY(!a->isVisible());
        // A hidden screen stays loaded, and showing it again activates it without loading it
        // again.
        QCOMPARE(m_host->find(QStringLiteral("Form1")), a);  // hidden, still loaded
        m_host->show(QStringLiteral("Form1"));
        QCOMPARE(m_activations[0], 2);
    }

    void unloadAndReloadStartsAfresh() {
        // The QPointer becomes null once the screen is deleted. The host forgets the screen at
        // once, but the deletion happens only when deferred deletes run.
        QPointer<Screen> a = m_host->show(QStringLiteral("Form1"));
        m_host->unload(QStringLiteral("Form1"));
        QVERIFY(!m_host->find(QStringLiteral("Form1")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(a.isNull());
        m_host->show(QStringLiteral("Form1"));
        // Showing after the unload builds a new screen, so onLoad runs a second time.
        QCOMPARE(m_loads[0], 2);
    }

    void closingAScreenShownOverAnotherActivatesIt() {
        Screen* opener = m_host->show(QStringLiteral("Form1"));
        // A screen shown over another is application modal. When it is closed or hidden, its
        // opener is activated again.
        Screen* child = m_host->showOver(QStringLiteral("Form2"), opener);
        QCOMPARE(child->windowModality(), Qt::ApplicationModal);
        QCOMPARE(m_activations[0], 1);
        child->close();  // the close box unloads it
        QVERIFY(!m_host->find(QStringLiteral("Form2")));
        QCOMPARE(m_activations[0], 2);
        m_host->showOver(QStringLiteral("Form2"), opener);
        m_host->hide(QStringLiteral("Form2"));
        QCOMPARE(m_activations[0], 3);
        // A second hide of an already hidden screen does not activate the opener again.
        m_host->hide(QStringLiteral("Form2"));  // only once per showing
        QCOMPARE(m_activations[0], 3);
    }

    void quitUnloadsEverything() {
        bool quit = false;
        m_host->setQuitHandler([&quit] { quit = true; });
        m_host->show(QStringLiteral("Form1"));
        m_host->show(QStringLiteral("Form2"));
        // quit calls the handler and unloads every loaded screen.
        m_host->quit();
        QVERIFY(quit);
        QVERIFY(!m_host->find(QStringLiteral("Form1")));
        QVERIFY(!m_host->find(QStringLiteral("Form2")));
    }
};

QTEST_MAIN(TestScreenHost)
#include "tst_screen_host.moc"
