// The Thai manual: its pages link to pages and places that exist, name only screenshots that screen tests take, and
// render in Qt's text browser; the help commands of the main menu and the add screen open it in the browser.
#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <QTextBrowser>
#include <QtTest>

#include "app_fixture.h"
#include "platform/help_manual.h"
#include "platform/safe_file.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AppFixture;

namespace {

const QString kSourceManual = QStringLiteral(VELLOQ_SOURCE_DIR) + u"/docs/manual"_s;

QString readText(const QString& path) {
    const Result<QByteArray> bytes = readWholeFile(path);
    return bytes ? QString::fromUtf8(bytes.value()) : QString();
}

QStringList matches(const QString& text, const QString& pattern) {
    QStringList out;
    for (const QRegularExpressionMatch& m : QRegularExpression(pattern).globalMatch(text)) out << m.captured(1);
    return out;
}

// The names under which the screen tests save screenshots (a name written out in a saveScreenshot call).
QSet<QString> screenshotsTaken() {
    QSet<QString> names;
    QDirIterator it(QStringLiteral(VELLOQ_SOURCE_DIR) + u"/tests"_s, {u"*.cpp"_s}, QDir::Files,
                    QDirIterator::Subdirectories);
    const QString call = u"saveScreenshot\\(\\s*[^;]*?,\\s*(?:u|QStringLiteral\\()\"([a-z0-9_]+)\""_s;
    while (it.hasNext()) {
        for (const QString& name : matches(readText(it.next()), call)) names.insert(name);
    }
    return names;
}

// Receives the addresses the program hands to the system's web browser.
class BrowserDouble : public QObject {
    Q_OBJECT

  public:
    BrowserDouble() { QDesktopServices::setUrlHandler(u"file"_s, this, "open"); }
    ~BrowserDouble() override { QDesktopServices::unsetUrlHandler(u"file"_s); }
    QList<QUrl> opened;

  public slots:
    void open(const QUrl& url) { opened << url; }
};

}  // namespace

class TestManual : public QObject {
    Q_OBJECT

  private slots:
    void pages_data() {
        QTest::addColumn<QString>("page");
        const QStringList pages = QDir(kSourceManual).entryList({u"*.html"_s}, QDir::Files, QDir::Name);
        QVERIFY(pages.size() >= 6);
        for (const QString& page : pages) QTest::newRow(qPrintable(page)) << page;
    }

    // Each page is Thai HTML with a title and a heading; its links reach pages and places that exist and its
    // pictures are screenshots some screen test takes.
    void pages() {
        QFETCH(QString, page);
        const QString html = readText(kSourceManual + u'/' + page);
        QVERIFY(html.contains(u"<html lang=\"th\">"_s));
        QVERIFY(html.contains(u"<meta charset=\"utf-8\">"_s));
        QVERIFY(!matches(html, u"<title>([^<]+)</title>"_s).value(0).isEmpty());
        QVERIFY(!matches(html, u"<h1>([^<]+)</h1>"_s).value(0).isEmpty());
        QVERIFY2(!html.contains(u"REDU.HLP"_s), "the manual replaces the old help file");

        for (const QString& link : matches(html, u"href=\"([^\"]+)\""_s)) {
            if (link == u"style.css"_s) continue;
            QVERIFY2(!link.contains(u"://"_s), qPrintable(link));
            const QString file = link.section(u'#', 0, 0).isEmpty() ? page : link.section(u'#', 0, 0);
            const QString target = readText(kSourceManual + u'/' + file);
            QVERIFY2(!target.isEmpty(), qPrintable(page + u" links to a missing page: "_s + link));
            const QString anchor = link.section(u'#', 1);
            if (!anchor.isEmpty())
                QVERIFY2(target.contains(u"id=\"%1\""_s.arg(anchor)), qPrintable(page + u": no place "_s + link));
        }

        const QSet<QString> taken = screenshotsTaken();
        const QStringList pictures = matches(html, u"<img src=\"([^\"]+)\""_s);
        for (const QString& src : pictures) {
            const QString name = matches(src, u"^screenshots/([a-z0-9_]+)\\.png$"_s).value(0);
            QVERIFY2(!name.isEmpty(), qPrintable(u"not a screenshot: "_s + src));
            QVERIFY2(taken.contains(name), qPrintable(u"no screen test takes the screenshot "_s + name));
        }
    }

    // The contents page, shown as Qt's text browser shows it: the title, the chapters and their text on a picture.
    void contentsRender() {
        QTextBrowser browser;
        browser.resize(900, 1000);
        browser.setSearchPaths({kSourceManual});
        browser.setSource(QUrl(u"index.html"_s));
        QCOMPARE(browser.documentTitle(), u"คู่มือการใช้งานโปรแกรมคลังข้อสอบ Velloq"_s);
        const QString text = browser.toPlainText();
        for (const QString& chapter : {u"การติดตั้งและการเริ่มใช้งาน"_s, u"การสร้างคลังข้อสอบ"_s, u"การจัดชุดข้อสอบและการสอบ"_s,
                                       u"ผลสอบ รายงาน และการพิมพ์"_s, u"การดูแลข้อมูล"_s, u"การสำรองข้อมูลและการกู้คืน"_s})
            QVERIFY2(text.contains(chapter), qPrintable(chapter));
        browser.show();
        QVERIFY(QTest::qWaitForWindowExposed(&browser));
        const QImage shot = browser.grab().toImage();
        // Text was drawn: a good share of the page is neither the background nor empty.
        const QRgb background = shot.pixel(shot.width() - 30, shot.height() - 30);
        int inked = 0;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2) inked += shot.pixel(x, y) != background ? 1 : 0;
        QVERIFY2(inked > 2000, qPrintable(QString::number(inked)));
        test::saveScreenshot(&browser, u"manual_contents"_s);

        // A link leads to its chapter.
        browser.setSource(QUrl(u"bank.html#items"_s));
        QCOMPARE(browser.documentTitle(), u"การสร้างคลังข้อสอบ"_s);
        QVERIFY(browser.toPlainText().contains(u"ตกลงเพิ่ม"_s));
    }

    // Run from the build folder, the program finds the build's copy of the manual.
    void manualFoundFromBuild() {
        const QString folder = manualFolder();
        QCOMPARE(folder, QDir(QStringLiteral(VELLOQ_BINARY_DIR) + u"/manual"_s).canonicalPath());
        const Result<QUrl> page = manualPage(u"exam.html#taking"_s);
        QVERIFY2(page, qPrintable(page.message()));
        QCOMPARE(page.value().toLocalFile(), folder + u"/exam.html"_s);
        QCOMPARE(page.value().fragment(), u"taking"_s);
        const Result<QUrl> missing = manualPage(u"nothing.html"_s);
        QVERIFY(!missing);
        QVERIFY(missing.message().startsWith(u"ไม่พบหน้า "_s));
        QVERIFY(missing.message().contains(u"nothing.html"_s));
    }

    void helpCommands_data() {
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("controller");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("place");
        QTest::newRow("main menu, examinee") << u"Form12"_s << u"mhelp"_s << false << u"index.html"_s << QString();
        QTest::newRow("main menu, controller") << u"Form12"_s << u"mhelp"_s << true << u"index.html"_s << QString();
        QTest::newRow("add screen") << u"Form13"_s << u"mhelp1"_s << true << u"bank.html"_s << u"items"_s;
    }

    // The help commands hand the manual's page to the system's web browser, for everyone.
    void helpCommands() {
        QFETCH(QString, form);
        QFETCH(QString, action);
        QFETCH(bool, controller);
        QFETCH(QString, page);
        QFETCH(QString, place);
        AppFixture app;
        app.store.addLevel(u"ม.1/1"_s, u"ม.1"_s);
        app.store.addSubject(1, u"ค21101"_s, u"ม.1"_s);
        app.state.level_names = QStringList{u"ม.1"_s, {}, {}, {}, {}, {}};
        app.state.user_role = controller;
        app.state.subject_no = 1;
        Screen* screen = app.show(form);
        QVERIFY(screen);
        auto* help = screen->findChild<QAction*>(action);
        QVERIFY2(help, qPrintable(action));
        QCOMPARE(help->text(), u"ช่วยเหลือ"_s);
        QCOMPARE(help->shortcut(), QKeySequence(u"F1"_s));
        QVERIFY(help->isVisible());

        BrowserDouble browser;
        help->trigger();
        QCOMPARE(browser.opened.size(), 1);
        const QUrl url = browser.opened.first();
        QCOMPARE(url.toLocalFile(), manualFolder() + u'/' + page);
        QCOMPARE(url.fragment(), place);
        QVERIFY(QFileInfo(url.toLocalFile()).isFile());
        QVERIFY(app.dialogs.messages().isEmpty());
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }

    // A page that is not there is reported to the user, and no browser is started.
    void missingPageReported() {
        AppFixture app;
        Screen* screen = app.show(u"Form12"_s);
        BrowserDouble browser;
        screen->showManual(u"nothing.html"_s);
        QVERIFY(browser.opened.isEmpty());
        QCOMPARE(app.dialogs.messages().size(), 1);
        QVERIFY(app.dialogs.lastMessage().startsWith(u"ไม่พบหน้า "_s));
        QCOMPARE(app.dialogs.shown().front().icon, Dialogs::Icon::Warning);
        VELLOQ_VERIFY_DIALOGS(app.dialogs);
    }
};

QTEST_MAIN(TestManual)
#include "tst_manual.moc"
