// The widget-free rules of the exam document: the pads of the two-row layout, the answer-key lines, the second
// form's shuffle, and the page layout in twips.
#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>

#include "documents/exam_document.h"
#include "documents/paged_document.h"
#include "documents/preview_geometry.h"

using namespace velloq;
using namespace Qt::StringLiterals;

class TestExamDocument : public QObject {
    Q_OBJECT

  private slots:
    void twoRowPads_data() {
        QTest::addColumn<int>("length1");
        QTest::addColumn<int>("length3");
        QTest::addColumn<int>("padA");
        QTest::addColumn<int>("padB");
        QTest::newRow("choice 1 longer") << 12 << 5 << 10 << 17;
        QTest::newRow("choice 3 longer") << 5 << 12 << 17 << 10;
        QTest::newRow("equal") << 8 << 8 << 10 << 10;
    }
    void twoRowPads() {
        QFETCH(int, length1);
        QFETCH(int, length3);
        QFETCH(int, padA);
        QFETCH(int, padB);
        QCOMPARE(examdoc::twoRowPads(length1, length3), (examdoc::Pads{padA, padB}));
    }

    void answerKeyLines() {
        QCOMPARE(examdoc::answerKeyText({u"1"_s, u"3"_s}, 2), u" 1.    2\n 2.    4\n"_s);
        QCOMPARE(examdoc::signedNumber(-3), u"-3"_s);
    }

    // Every item appears once, every choice box once, and form 2's key names the box the original key moved to;
    // the same seed draws the same form.
    void secondForm() {
        const QStringList key{u"0"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"1"_s, u"2"_s};
        const examdoc::SecondForm form = examdoc::drawSecondForm(key, 5, 99);
        QVector<int> order = form.order;
        std::sort(order.begin(), order.end());
        QCOMPARE(order, (QVector<int>{0, 1, 2, 3, 4, 5, 6}));
        QVERIFY(form.order != (QVector<int>{0, 1, 2, 3, 4, 5, 6}));
        for (int p = 0; p < key.size(); ++p) {
            std::array<int, 5> boxes = form.choices[p];
            const int moved = form.answerKey[p].toInt();
            QCOMPARE(boxes[moved], key[form.order[p]].toInt());
            std::sort(boxes.begin(), boxes.end());
            QCOMPARE(boxes, (std::array<int, 5>{0, 1, 2, 3, 4}));
        }
        const examdoc::SecondForm again = examdoc::drawSecondForm(key, 5, 99);
        QCOMPARE(again.order, form.order);
        QCOMPARE(again.answerKey, form.answerKey);
        // Four choices: the fifth box never moves.
        for (const auto& boxes : examdoc::drawSecondForm(key.mid(0, 4), 4, 5).choices) QCOMPARE(boxes[4], 4);
    }

    // The text of a page starts at the margins, in twips, and a long document breaks into pages of the paper.
    void pagesInTwips() {
        QTextDocument doc;
        QTextCursor cursor(&doc);
        for (int i = 0; i < 200; ++i) {
            cursor.insertText(u"บรรทัดที่ %1"_s.arg(i));
            cursor.insertBlock();
        }
        const PageSetup setup;
        PagedDocument paged(doc, setup);
        QVERIFY(paged.pageCount() > 1);
        const QRectF first = paged.document().documentLayout()->blockBoundingRect(paged.document().begin());
        QVERIFY2(qAbs(first.left() - 1400) < 2, qPrintable(QString::number(first.left())));
        QVERIFY2(qAbs(first.top() - 1400) < 2, qPrintable(QString::number(first.top())));
        QCOMPARE(paged.pageOf(0), 1);
        QCOMPARE(paged.pageOf(doc.characterCount() - 1), paged.pageCount());
        QCOMPARE(setup.paperTwips().toSize(), QSize(11906, 16838));
    }

    void previewGeometry() {
        const preview::Geometry g = preview::layout(QSize(11906, 16838), 50, QSize(20000, 12000));
        QCOMPARE(g.leftGuide.x() - g.image.x(), 160);
        QCOMPARE(g.image.right() + 1 - g.rightGuide.x(), 280);
        QCOMPARE(g.image.width(), 5953);
        QCOMPARE(preview::zoomEntries().size(), 18);
        QCOMPARE(preview::zoomEntries().first(), u"200%"_s);
        QCOMPARE(preview::zoomIn(200), 200);
        QCOMPARE(preview::zoomOut(30), 30);
    }
};

QTEST_MAIN(TestExamDocument)
#include "tst_exam_document.moc"
