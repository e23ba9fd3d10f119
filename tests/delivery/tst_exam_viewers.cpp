// The picture and passage viewers beside the question paper, and the passage viewer opened outside an exam, on a
// fresh store with items, passages and picture files written as the program writes them.
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "../authoring/screenshot_check.h"
#include "app_fixture.h"
#include "delivery/passage_viewer.h"
#include "delivery/picture_viewer.h"
#include "delivery/question_paper_screen.h"
#include "exam_setup.h"
#include "richtext/rich_text_box.h"
#include "seeded_random.h"
#include "ui/screen_names.h"

using namespace velloq;
using velloq::test::AppFixture;

namespace {

const QString kCode = QStringLiteral("ท21101");

QString passageText(int n) { return QStringLiteral("เนื้อเรื่องของข้อ %1 อ่านแล้วตอบคำถาม").arg(n); }

// A subject of `count` items; the items numbered in `passages` have a passage.
struct ViewerTest {
    ViewerTest(int count, const QList<int>& passages) : random(3) {
        app.ctx.random = &random;
        subject = test::addExamSubject(app.store, 5, kCode, QStringLiteral("O"), QStringLiteral("4"));
        for (int n = 1; n <= count; ++n) {
            test::TestItem it{test::itemNumber(n), test::stemText(n), {}, 1, {}, {}, {}};
            for (int k = 1; k <= 4; ++k) it.choices << test::choiceText(k, n);
            if (passages.contains(n)) it.passage = passageText(n);
            const Status s = test::addExamItem(app.bank, subject, it);
            if (!s) qFatal("item: %s", qPrintable(s.message()));
        }
    }
    QuestionPaperScreen* openExam(const QStringList& numbers) {
        test::prepareExam(app.state, app.bank, subject, numbers);
        app.show(screens::questionPaper);
        AppFixture::settle();
        return app.host->findAs<QuestionPaperScreen>(screens::questionPaper);
    }
    template <typename T = QWidget>
    T* w(const QString& form, const char* name) {
        T* found = app.control<T>(form, QLatin1String(name));
        if (!found) qFatal("control %s missing", name);
        return found;
    }
    QString passageShown() { return w<RichTextBox>(screens::passageViewer, "RichTextBox1")->text(); }
    QString numberShown() { return w<QLineEdit>(screens::passageViewer, "Text1")->text(); }
    void click(const QString& form, const char* name) {
        QTest::mouseClick(w<QPushButton>(form, name), Qt::LeftButton);
        AppFixture::settle();
    }
    void searchPaper(const QString& position) {
        app.dialogs.answerInput(position);
        click(screens::questionPaper, "Command4");
    }

    AppFixture app;
    test::SeededRandom random;
    Subject subject;
};

QString writePicture(AppFixture& app, const QString& name, const QColor& colour) {
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = app.store.path(name);
    if (!image.save(path)) qFatal("picture %s", qPrintable(path));
    return path;
}

}  // namespace

class TestExamViewers : public QObject {
    Q_OBJECT

  private slots:
    // Passages at positions 3 and 8, the paper at 5: the viewer opens on 8, previous shows 3, previous again finds
    // none and leaves 3 shown; next then goes on from 3 to 8, and past 8 finds none.
    void passageStepsDuringAnExam() {
        ViewerTest t(10, {3, 8});
        auto* paper = t.openExam(test::itemNumbers(1, 10));
        QVERIFY(paper);
        QVERIFY(!t.app.host->find(screens::passageViewer));
        t.searchPaper(QStringLiteral("5"));
        QCOMPARE(paper->shownPosition(), 5);
        t.click(screens::questionPaper, "Command5");
        QVERIFY(t.app.host->isVisible(screens::passageViewer));
        QCOMPARE(t.numberShown(), QStringLiteral("8"));
        QCOMPARE(t.passageShown(), passageText(8));
        t.click(screens::passageViewer, "Command1");
        QCOMPARE(t.numberShown(), QStringLiteral("3"));
        QCOMPARE(t.passageShown(), passageText(3));
        t.click(screens::passageViewer, "Command1");
        QCOMPARE(t.app.dialogs.lastMessage(), QStringLiteral("ไม่พบเนื้อเรื่อง"));
        QCOMPARE(t.numberShown(), QStringLiteral("3"));
        QCOMPARE(t.passageShown(), passageText(3));
        t.click(screens::passageViewer, "Command3");
        QCOMPARE(t.numberShown(), QStringLiteral("3"));  // the cursor rested before position 1
        t.click(screens::passageViewer, "Command3");
        QCOMPARE(t.numberShown(), QStringLiteral("8"));
        t.click(screens::passageViewer, "Command3");
        QCOMPARE(t.app.dialogs.messages(), QStringList(2, QStringLiteral("ไม่พบเนื้อเรื่อง")));
        QCOMPARE(t.numberShown(), QStringLiteral("8"));

        test::saveScreenshot(t.app.host->find(screens::passageViewer), QStringLiteral("passage_viewer"));
        QVERIFY(test::inkPixels(t.w(screens::passageViewer, "RichTextBox1")) > 50);
        QVERIFY(test::inkPixels(t.w(screens::passageViewer, "Command2")) > 20);
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // The paper opens the viewer itself for an item with a passage; an open viewer only comes to the front.
    void paperOpensThePassageOfItsItem() {
        ViewerTest t(6, {2});
        auto* paper = t.openExam(test::itemNumbers(1, 6));
        QVERIFY(paper);
        QVERIFY(!t.app.host->find(screens::passageViewer));
        t.click(screens::questionPaper, "Command10");
        QVERIFY(t.app.host->isVisible(screens::passageViewer));
        QCOMPARE(t.numberShown(), QStringLiteral("2"));
        t.click(screens::questionPaper, "Command10");
        t.click(screens::questionPaper, "Command5");
        QCOMPARE(t.numberShown(), QStringLiteral("2"));
        // Closed and opened again after the last passage: nothing to show.
        t.click(screens::passageViewer, "Command2");
        QVERIFY(!t.app.host->find(screens::passageViewer));
        t.click(screens::questionPaper, "Command5");
        QCOMPARE(t.passageShown(), QString());
        QCOMPARE(t.numberShown(), QString());
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // A search names a position of the exam: position 7 (item 007) has no passage, so the box empties; the cursor
    // stays. An empty search asks for a number.
    void passageSearchDuringAnExam() {
        ViewerTest t(8, {3, 8});
        auto* paper = t.openExam(test::itemNumbers(1, 8));
        QVERIFY(paper);
        t.click(screens::questionPaper, "Command5");
        QCOMPARE(t.numberShown(), QStringLiteral("3"));
        t.app.dialogs.answerInput(QStringLiteral("7"));
        t.click(screens::passageViewer, "Command4");
        QCOMPARE(t.app.dialogs.shown().back().text, QStringLiteral("ป้อนหมายเลขข้อที่ต้องการค้นหา"));
        QCOMPARE(t.app.dialogs.shown().back().title, QStringLiteral("ค้นหาข้อสอบ"));
        QCOMPARE(t.numberShown(), QStringLiteral("7"));
        QCOMPARE(t.passageShown(), QString());
        t.app.dialogs.answerInput(QStringLiteral("8"));
        t.click(screens::passageViewer, "Command4");
        QCOMPARE(t.passageShown(), passageText(8));
        QCOMPARE(t.app.host->findAs<PassageViewer>(screens::passageViewer)->cursor(), 2);
        t.app.dialogs.answerInput(QString());
        t.click(screens::passageViewer, "Command4");
        QCOMPARE(t.app.dialogs.lastMessage(), QStringLiteral("ป้อนเลขข้อก่อน"));
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // Outside an exam the viewer works on the subject's items by number: the item the selection shows, the next
    // and previous items with a passage, the ends of the subject, and a search by item number.
    void passageOutsideAnExam() {
        ViewerTest t(9, {2, 5, 7});
        t.app.state.user_role = true;
        t.app.state.subject_no = t.subject.no;
        t.app.state.subject_code = kCode;
        auto* viewer = qobject_cast<PassageViewer*>(t.app.show(screens::passageViewer));
        QVERIFY(viewer);
        viewer->showItem(QStringLiteral("5"));
        QCOMPARE(t.numberShown(), QStringLiteral("5"));
        QCOMPARE(t.passageShown(), passageText(5));
        t.click(screens::passageViewer, "Command3");
        QCOMPARE(t.numberShown(), QStringLiteral("7"));
        t.click(screens::passageViewer, "Command3");
        QCOMPARE(t.app.dialogs.lastMessage(), QStringLiteral("ข้อสุดท้ายแล้ว"));
        QVERIFY(!t.w(screens::passageViewer, "Command3")->isEnabled());
        QCOMPARE(t.numberShown(), QStringLiteral("7"));
        t.click(screens::passageViewer, "Command1");
        QVERIFY(t.w(screens::passageViewer, "Command3")->isEnabled());
        QCOMPARE(t.numberShown(), QStringLiteral("5"));
        t.click(screens::passageViewer, "Command1");
        QCOMPARE(t.numberShown(), QStringLiteral("2"));
        t.click(screens::passageViewer, "Command1");
        QCOMPARE(t.app.dialogs.lastMessage(), QStringLiteral("ข้อแรกแล้ว"));
        QVERIFY(!t.w(screens::passageViewer, "Command1")->isEnabled());

        t.app.dialogs.answerInput(QStringLiteral("7"));
        t.click(screens::passageViewer, "Command4");
        QCOMPARE(t.numberShown(), QStringLiteral("7"));
        QCOMPARE(t.passageShown(), passageText(7));
        t.app.dialogs.answerInput(QStringLiteral("4"));
        t.click(screens::passageViewer, "Command4");
        QCOMPARE(t.numberShown(), QStringLiteral("4"));
        QCOMPARE(t.passageShown(), QString());
        QCOMPARE(t.app.dialogs.messages(), (QStringList{QStringLiteral("ข้อสุดท้ายแล้ว"), QStringLiteral("ข้อแรกแล้ว")}));
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }

    // The paper puts the pictures of the item it shows into the viewer (blank where a field is Null); a picture
    // file that is gone shows a message in its place.
    void picturesOfTheShownItem() {
        ViewerTest t(3, {});
        const QStringList paths{writePicture(t.app, QStringLiteral("p1.png"), Qt::red),
                                writePicture(t.app, QStringLiteral("p2.png"), Qt::green), QString(),
                                writePicture(t.app, QStringLiteral("p4.png"), Qt::blue),
                                t.app.store.path(QStringLiteral("gone.png"))};
        test::TestItem it{
            QStringLiteral("004"), test::stemText(4), {QStringLiteral("ก"), QStringLiteral("ข")}, 1, {}, paths, {}};
        QVERIFY(test::addExamItem(t.app.bank, t.subject, it));
        auto* paper = t.openExam({QStringLiteral("001"), QStringLiteral("004"), QStringLiteral("002")});
        QVERIFY(paper);
        QVERIFY(!t.app.host->find(screens::pictureViewer));
        t.click(screens::questionPaper, "Command10");
        auto* viewer = t.app.host->findAs<PictureViewer>(screens::pictureViewer);
        QVERIFY(viewer && viewer->isVisible());
        QCOMPARE(t.w<QLineEdit>(screens::pictureViewer, "Text1")->text(), QStringLiteral("2"));
        const QColor colours[] = {Qt::red, Qt::green, QColor(), Qt::blue};
        for (int k = 1; k <= 4; ++k) {
            QCOMPARE(viewer->picture(k).isNull(), !colours[k - 1].isValid());
            if (colours[k - 1].isValid()) QCOMPARE(QColor(viewer->picture(k).pixel(10, 10)), colours[k - 1]);
        }
        QVERIFY(viewer->picture(5).isNull());
        QVERIFY(viewer->pictureMessage(5).contains(QStringLiteral("ไม่พบแฟ้มรูปภาพ")));
        QCOMPARE(viewer->pictureMessage(3), QString());
        test::saveScreenshot(viewer, QStringLiteral("picture_viewer"));
        // On screen: each picture in its place, the viewer's own colour where there is none, the message in place of
        // the missing file, and the Thai captions.
        const QColor background(0xFF, 0xFF, 0xC0);
        const QColor seen[] = {Qt::red, Qt::green, background, Qt::blue};
        for (int k = 1; k <= 4; ++k) {
            QWidget* place = t.w(screens::pictureViewer, qPrintable(QStringLiteral("Image%1").arg(k)));
            const QImage grabbed = place->grab().toImage();
            QCOMPARE(QColor(grabbed.pixel(grabbed.width() / 2, grabbed.height() / 2)), seen[k - 1]);
        }
        for (const char* part : {"Image5", "Label1", "Label4", "Label5", "Command2"})
            QVERIFY2(test::inkPixels(t.w(screens::pictureViewer, part)) > 20, part);

        // Next shows an item without pictures: the viewer is not opened again for it; the button opens it for the
        // shown item, blank.
        t.click(screens::questionPaper, "Command10");
        QVERIFY(!viewer->picture(1).isNull());
        t.click(screens::questionPaper, "Command2");
        QCOMPARE(t.w<QLineEdit>(screens::pictureViewer, "Text1")->text(), QStringLiteral("3"));
        for (int k = 1; k <= 5; ++k) QVERIFY(viewer->picture(k).isNull());
        t.click(screens::pictureViewer, "Command2");
        QVERIFY(!t.app.host->find(screens::pictureViewer));
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }
};

QTEST_MAIN(TestExamViewers)
#include "tst_exam_viewers.moc"
