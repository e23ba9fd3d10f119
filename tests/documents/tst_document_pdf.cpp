// A 40-item Thai exam with pictures and a passage composed in the editor and written as PDF through the real
// printer: the pages the editor counts, each page rendered and inked, the fonts embedded.
#include <QImage>
#include <QPushButton>
#include <QtTest>

#include "document_fixture.h"
#include "pdf_check.h"
#include "platform/printing.h"

using namespace velloq;
using namespace Qt::StringLiterals;
using velloq::test::AppFixture;
using velloq::test::DocumentTest;

class TestDocumentPdf : public QObject {
    Q_OBJECT

  private slots:
    void fortyItemExam() {
        if (!test::popplerInstalled()) QSKIP("poppler-utils are not installed");
        DocumentTest t;
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        const QString picturePath = t.app.store.path(u"รูป1.png"_s);
        QVERIFY(picture.save(picturePath));
        QList<test::TestItem> items;
        for (int n = 1; n <= 40; ++n) {
            test::TestItem it{test::itemNumber(n), test::stemText(n), {}, (n % 5) + 1, {}, {}, {}};
            for (int k = 1; k <= 5; ++k) it.choices << test::choiceText(k, n);
            if (n == 1) {
                it.passage = u"เนื้อเรื่องสำหรับอ่านก่อนตอบคำถามข้อที่หนึ่ง"_s;
                it.pictures = QStringList{picturePath};
            }
            items << it;
        }
        t.addItems(items);
        auto* editor = t.openEditor(40);
        QVERIFY(editor);
        // The passage and the picture of item 1, then every item and the answer-key page.
        QTest::mouseClick(t.w<QPushButton>(screens::questionPaper, u"Command5"_s), Qt::LeftButton);
        AppFixture::settle();
        t.click(u"Command5"_s);
        QTest::mouseClick(t.w<QPushButton>(screens::questionPaper, u"Command2"_s), Qt::LeftButton);
        AppFixture::settle();
        t.click(u"Command6"_s);
        t.trigger(u"mnuImportAll"_s);
        t.trigger(u"mnuKeyPage"_s);
        QVERIFY(t.box()->text().contains(test::stemText(40)));

        QtPrinting printing(t.app.dialogs);
        t.app.ctx.printing = &printing;
        const QString pdf = t.app.store.path(u"ข้อสอบ.pdf"_s);
        t.app.dialogs.answerSaveFile(pdf);
        t.trigger(u"mnuPdf"_s);
        const int pages = test::pdfPages(pdf);
        QVERIFY2(pages >= 5, qPrintable(QString::number(pages)));
        QCOMPARE(pages, editor->pageCount());
        for (int page = 1; page <= pages; ++page) {
            const QImage image = test::renderPdfPage(pdf, page, u"document_pdf_page%1"_s.arg(page));
            QVERIFY(!image.isNull());
            QVERIFY2(test::inkOf(image) > 500, qPrintable(QString::number(page)));
        }
        // Every font is embedded and carries a ToUnicode map, so that the Thai text can be selected and copied.
        const QStringList fonts =
            test::popplerOutput(u"pdffonts"_s, {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!fonts.isEmpty());
        for (const QString& line : fonts) {
            const QStringList cols = line.split(u' ', Qt::SkipEmptyParts);
            QVERIFY2(cols.size() >= 5, qPrintable(line));
            QCOMPARE(cols[cols.size() - 5], u"yes"_s);  // emb
            QCOMPARE(cols[cols.size() - 3], u"yes"_s);  // uni
        }
        VELLOQ_VERIFY_DIALOGS(t.app.dialogs);
    }
};

QTEST_MAIN(TestDocumentPdf)
#include "tst_document_pdf.moc"
