#pragma once

// An exam opened on a fresh store the way the question paper opens it, for driving the answer sheets: a subject
// of items built as the add screen stores them, the shared state login and the exam settings leave, and the exam
// session the sheets find in the context.
#include <QAbstractButton>
#include <QLineEdit>
#include <QtTest>

#include <functional>
#include <memory>

#include "app_fixture.h"
#include "bank/subject.h"
#include "delivery/exam_session.h"
#include "exam_setup.h"
#include "item_fixture.h"
#include "store/database.h"
#include "ui/screen_names.h"

namespace velloq::test {

struct SheetExamSetup {
    QString kind = QStringLiteral("O");  // "O" multiple choice, "S" fill-in
    QString choices = QStringLiteral("5");
    int items = 10;
    bool shuffle = false;
    // The correct choice (1 … 5) of item n; by default (n mod 5) + 1, or (n mod 4) + 1 for four choices.
    std::function<int(int)> correctOf = {};

    static SheetExamSetup of(int items) {
        SheetExamSetup s;
        s.items = items;
        return s;
    }
    SheetExamSetup& fillIn() {
        kind = QStringLiteral("S");
        return *this;
    }
    SheetExamSetup& withChoices(const QString& count) {
        choices = count;
        return *this;
    }
    SheetExamSetup& shuffled() {
        shuffle = true;
        return *this;
    }
    SheetExamSetup& withCorrect(std::function<int(int)> correct) {
        correctOf = std::move(correct);
        return *this;
    }
};

class SheetExam {
public:
    static constexpr int kSubject = 3;

    explicit SheetExam(const SheetExamSetup& setup) {
        app.store.addSubject(kSubject, QStringLiteral("ค21101"), QStringLiteral("ม.1"), setup.kind, QStringLiteral("T"),
                             setup.choices);
        Subject s;
        s.no = kSubject;
        s.nameCode = QStringLiteral("ค21101");
        s.kind = setup.kind;
        s.choices = setup.choices;
        ItemFixture fixture(app.db(), app.bank.contentFolder(), app.bank.contentKey(), s);
        const int modulus = setup.choices == QStringLiteral("4") ? 4 : 5;
        QStringList numbers;
        for (int n = 1; n <= setup.items; ++n) {
            const int correct = setup.correctOf ? setup.correctOf(n) : (n % modulus) + 1;
            if (!fixture.add(itemNumber(n), QString::number(n), 1, false, correct)) qFatal("item %d not stored", n);
            numbers << itemNumber(n);
        }
        app.store.addLevel(QStringLiteral("ม.1"), QStringLiteral("ม.1"));
        SharedState& st = app.state;
        // The examinee as login leaves it: identity, class and its level (the results go to class1).
        st.student_code = QStringLiteral("12345");
        st.student_title = QStringLiteral("ด.ญ.");
        st.student_name = QStringLiteral("สมศรี ใจดี");
        st.student_number = QStringLiteral("7");
        st.student_class = QStringLiteral("ม.1");
        st.level_names = QStringList{QStringLiteral("ม.1"), QString(), QString(), QString(), QString(), QString()};
        st.level_index = 0;
        st.subject_no = kSubject;
        st.subject_code = st.exam_subject_code = QStringLiteral("ค21101");
        st.choice_count = setup.choices;
        st.exam_items = numbers;
        st.exam_items << QString();
        st.exam_item_count = setup.items;
        st.exam_hours = QStringLiteral("1");
        st.exam_minutes = QStringLiteral("30");
        st.shuffle_choices = setup.shuffle ? 1 : 0;
        openSession();
    }

    ~SheetExam() { closeSession(); }

    // Opens the exam as the question paper does (a run left unfinished is taken up when given).
    void openSession(const std::optional<ExamRun>& resumed = std::nullopt) {
        session = std::make_unique<ExamSession>(app.ctx);
        const Status s = session->open(resumed);
        if (!s) qFatal("exam not opened: %s", qPrintable(s.message()));
        app.ctx.exam = session.get();
    }
    // The program goes away with its screens and the exam, as when it dies; the store keeps what it kept.
    void closeSession() {
        for (int page = 1; page <= screens::kAnswerSheetPages; ++page) app.host->unload(screens::answerSheetPage(page));
        app.host->unload(screens::fillInSheet);
        AppFixture::settle();
        app.ctx.exam = nullptr;
        session.reset();
    }

    Screen* showPage(int page) { return app.show(screens::answerSheetPage(page)); }

    template <typename T>
    T* on(const QString& form, const QString& name) {
        T* w = app.control<T>(form, name);
        if (!w) qFatal("%s has no %s", qPrintable(form), qPrintable(name));
        return w;
    }
    // Option button `element` of position `position` on its page, which must be loaded.
    QAbstractButton* option(int position, int element) {
        const int page = (position - 1) / 40 + 1;
        return on<QAbstractButton>(screens::answerSheetPage(page),
                                   QStringLiteral("Option%1_%2").arg(position).arg(element));
    }
    void click(int position, int element) { QTest::mouseClick(option(position, element), Qt::LeftButton); }
    void press(const QString& form, const QString& button) {
        QTest::mouseClick(on<QAbstractButton>(form, button), Qt::LeftButton);
        AppFixture::settle();
    }

    // What the results screen shows after the answers were sent: score, full score and percentage.
    QStringList resultShown() {
        QStringList out;
        for (const char* box : {"Text1", "Text2", "Text7"})
            out << on<QLineEdit>(screens::results, QLatin1String(box))->text();
        return out;
    }
    // Result rows stored for the examinee's level.
    int storedResults() { return app.db().countRows(QStringLiteral("class1")); }

    int storedAnswers() { return app.db().countRows(QStringLiteral("exam_run_answer")); }
    int runs() { return app.db().countRows(QStringLiteral("exam_run")); }

    AppFixture app;
    std::unique_ptr<ExamSession> session;
};

}  // namespace velloq::test
