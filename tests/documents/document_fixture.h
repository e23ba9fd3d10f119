#pragma once

// The program on a fresh store with a subject of items and the stored exam open on the question paper for a
// controller, from which the exam document editor is opened as the controller opens it.
#include <QAction>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include "app_fixture.h"
#include "documents/document_editor_screen.h"
#include "exam_setup.h"
#include "richtext/rich_text_box.h"
#include "seeded_random.h"
#include "ui/screen_names.h"

namespace velloq::test {

inline const QString kDocCode = QStringLiteral("ค21101");

struct DocumentTest {
    DocumentTest() : random(11) {
        app.ctx.random = &random;
        subject = addExamSubject(app.store, 4, kDocCode, QStringLiteral("O"), QStringLiteral("5"));
    }
    void addItems(const QList<TestItem>& items) {
        for (const TestItem& it : items) {
            const Status s = addExamItem(app.bank, subject, it);
            if (!s) qFatal("item: %s", qPrintable(s.message()));
        }
    }
    void addNamed(int count) {
        const Status s = addNamedItems(app.bank, subject, 1, count, 5);
        if (!s) qFatal("items: %s", qPrintable(s.message()));
    }
    // Opens the exam of items 1 … count on the question paper and the editor from its "เลือกพิมพ์ข้อสอบ".
    DocumentEditorScreen* openEditor(int count) {
        prepareExam(app.state, app.bank, subject, itemNumbers(1, count), QStringLiteral("1"), QStringLiteral("30"), 0,
                    true);
        app.show(screens::questionPaper);
        AppFixture::settle();
        auto* print = app.control<QPushButton>(screens::questionPaper, QStringLiteral("Command1"));
        if (!print || !print->isVisible()) qFatal("the question paper offers no print command");
        QTest::mouseClick(print, Qt::LeftButton);
        AppFixture::settle();
        return app.host->findAs<DocumentEditorScreen>(screens::documentEditor);
    }
    template <typename T = QWidget>
    T* w(const QString& form, const QString& name) {
        T* found = app.control<T>(form, name);
        if (!found) qFatal("control %s missing", qPrintable(name));
        return found;
    }
    RichTextBox* box() { return w<RichTextBox>(screens::documentEditor, QStringLiteral("RichTextBox1")); }
    QStringList lines() { return box()->text().split(u'\n'); }
    void click(const QString& name) {
        QTest::mouseClick(w<QPushButton>(screens::documentEditor, name), Qt::LeftButton);
        AppFixture::settle();
    }
    void trigger(const QString& name) {
        w<QAction>(screens::documentEditor, name)->trigger();
        AppFixture::settle();
    }

    AppFixture app;
    SeededRandom random;
    Subject subject;
};

}  // namespace velloq::test
