// Qt's own dialogs speak Thai: the program's translation of Qt's texts is installed, and the production dialogs
// (QtDialogs) use Qt's dialogs and name their buttons "ตกลง" and "ยกเลิก". Each modal dialog is read and closed
// from inside its own event loop.

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDatabase>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <functional>
#include <memory>

#include "platform/dialogs.h"
#include "platform/thai_translation.h"

using namespace Qt::StringLiterals;

namespace velloq {

namespace {

// Calls `inspect` with the first modal dialog of type D that opens, from inside its event loop.
template <typename D>
void whenDialogOpens(std::function<void(D*)> inspect) {
    auto* timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, inspect] {
        if (auto* dialog = qobject_cast<D*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            inspect(dialog);
        }
    });
    timer->start();
}

QStringList buttonTexts(const QDialogButtonBox* box) {
    QStringList texts;
    for (const QAbstractButton* button : box->buttons()) texts << button->text();
    texts.sort();
    return texts;
}

QString label(const QWidget* dialog, const char* name) {
    const auto* found = dialog->findChild<QLabel*>(QString::fromLatin1(name));
    return found ? found->text() : QString();
}

QString toolTip(const QWidget* dialog, const char* name) {
    const auto* found = dialog->findChild<QToolButton*>(QString::fromLatin1(name));
    return found ? found->toolTip() : QString();
}

}  // namespace

class TestThaiDialogs : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { QVERIFY(installThaiTranslation(*qApp)); }

    // The file dialog: its buttons, labels, tool buttons and the columns of its detail view, in Thai.
    void fileDialogSpeaksThai_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("accept");
        QTest::newRow("open") << false << u"เปิด"_s;
        QTest::newRow("save") << true << u"บันทึก"_s;
    }
    // Fills the folder with one .rtf file, which matches the filter, and one subfolder, so the
    // detail view has rows; the open row's check waits for exactly these 2.
    void fileDialogSpeaksThai() {
        QFETCH(bool, save);
        QFETCH(QString, accept);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The file is only created: open() makes an empty file, and the QFile is destroyed at the
        // end of the line, which closes it.
        QFile(dir.filePath(u"ข้อสอบคณิตศาสตร์.rtf"_s)).open(QIODevice::WriteOnly);
        QDir(dir.path()).mkdir(u"รูปภาพ"_s);

        QFileDialog dialog(nullptr, u"เปิดแฟ้มข้อมูล"_s, dir.path(), u"แฟ้ม RTF (*.rtf)"_s);
        // Without this option the platform dialog may be used, and it has none of the named child
        // widgets that the checks below look up.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The accept mode decides the accept button's text: "เปิด" when opening, "บันทึก" when
        // saving.
        dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setViewMode(QFileDialog::Detail);
        dialog.resize(760, 440);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        // "buttonBox" and the other object names are those of the widgets inside Qt's own file
        // dialog.
        const auto* buttons = dialog.findChild<QDialogButtonBox*>(u"buttonBox"_s);
        QVERIFY(buttons);
        QCOMPARE(buttons->button(QDialogButtonBox::Cancel)->text(), u"ยกเลิก"_s);
        // Both lists are sorted, because the order of the buttons in the box can follow the
        // platform's layout.
        QStringList expected{accept, u"ยกเลิก"_s};
        expected.sort();
        QCOMPARE(buttonTexts(buttons), expected);
        QCOMPARE(label(&dialog, "lookInLabel"), u"ค้นหาใน:"_s);
        QCOMPARE(label(&dialog, "fileNameLabel"), u"ชื่อแฟ้ม:"_s);
        QCOMPARE(label(&dialog, "fileTypeLabel"), u"ชนิดแฟ้ม:"_s);
        QCOMPARE(toolTip(&dialog, "backButton"), u"ย้อนกลับ"_s);
        QCOMPARE(toolTip(&dialog, "forwardButton"), u"ไปข้างหน้า"_s);
        QCOMPARE(toolTip(&dialog, "toParentButton"), u"โฟลเดอร์ระดับบน"_s);
        QCOMPARE(toolTip(&dialog, "newFolderButton"), u"สร้างโฟลเดอร์ใหม่"_s);
        QCOMPARE(toolTip(&dialog, "listModeButton"), u"มุมมองรายการ"_s);
        QCOMPARE(toolTip(&dialog, "detailModeButton"), u"มุมมองรายละเอียด"_s);
        const auto* details = dialog.findChild<QTreeView*>(u"treeView"_s);
        QVERIFY(details);
        QStringList columns;
        // Reads the first four columns of the view's file system model: name, size, type and date
        // modified.
        for (int c = 0; c < 4; ++c) columns << details->model()->headerData(c, Qt::Horizontal).toString();
        QCOMPARE(columns, QStringList({u"ชื่อ"_s, u"ขนาด"_s, u"ชนิด"_s, u"วันที่แก้ไข"_s}));

        // Only the open row checks the font and saves a screenshot, so the image is written once
        // per run.
        if (!save) {
            // Thai glyphs are drawn: a Thai font is there, and the screenshot shows the dialog with its files.
            QVERIFY(!QFontDatabase::families(QFontDatabase::Thai).isEmpty());
            // QTRY_VERIFY polls, because the file system model fills the view after the dialog is
            // shown; 2 is the .rtf file plus the folder.
            QTRY_VERIFY(details->model()->rowCount(details->rootIndex()) == 2);
            const QImage shot = dialog.grab().toImage();
            QVERIFY(!shot.isNull());
            // VELLOQ_BINARY_DIR comes in as a macro from the build; mkpath creates the screenshots
            // folder if it is not there yet.
            QDir().mkpath(QStringLiteral(VELLOQ_BINARY_DIR) + u"/screenshots"_s);
            QVERIFY(shot.save(QStringLiteral(VELLOQ_BINARY_DIR) + u"/screenshots/thai_file_dialog.png"_s));
        }
    }

    // The edit menu of a text box.
    void lineEditMenuSpeaksThai() {
        QLineEdit edit(u"ข้อความ"_s);
        // createStandardContextMenu hands its menu to the caller, so unique_ptr deletes it at the
        // end of the test.
        std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList items;
        for (const QAction* action : menu->actions()) {
            // Separators and submenus are skipped; section() keeps only the text before a tab,
            // dropping any shortcut shown after it.
            if (!action->isSeparator() && action->menu() == nullptr) items << action->text().section(u'\t', 0, 0);
        }
        QCOMPARE(items, QStringList({u"เลิกทำ"_s, u"ทำซ้ำ"_s, u"ตัด"_s, u"คัดลอก"_s, u"วาง"_s, u"ลบ"_s, u"เลือกทั้งหมด"_s}));
    }

    // Message boxes and questions of the production dialogs: Thai buttons; the answer follows the button pressed.
    void messageBoxesHaveThaiButtons_data() {
        QTest::addColumn<bool>("question");
        QTest::addColumn<bool>("pressOk");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("message") << false << true << QStringList{u"ตกลง"_s};
        QTest::newRow("question answered OK") << true << true << QStringList{u"ตกลง"_s, u"ยกเลิก"_s};
        QTest::newRow("question cancelled") << true << false << QStringList{u"ตกลง"_s, u"ยกเลิก"_s};
    }
    void messageBoxesHaveThaiButtons() {
        QFETCH(bool, question);
        QFETCH(bool, pressOk);
        QFETCH(QStringList, buttons);
        QtDialogs dialogs;
        QStringList seen;
        QString text;
        QString title;
        // The callback is armed before the call because message() and question() block until the
        // box is closed.
        whenDialogOpens<QMessageBox>([&](QMessageBox* box) {
            for (const QAbstractButton* button : box->buttons()) seen << button->text();
            text = box->text();
            title = box->windowTitle();
            // Pressing Ok or Cancel ends the box's event loop, so the call below returns with that
            // answer.
            box->button(pressOk ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        if (question) {
            QCOMPARE(dialogs.question(nullptr, u"ต้องการลบข้อสอบข้อนี้หรือไม่"_s, u"ลบข้อสอบ"_s), pressOk);
        } else {
            // The title passed here is empty.
            dialogs.message(nullptr, u"บันทึกเรียบร้อยแล้ว"_s, QString(), Dialogs::Icon::Information);
        }
        seen.sort();
        buttons.sort();
        QCOMPARE(seen, buttons);
        QCOMPARE(text, question ? u"ต้องการลบข้อสอบข้อนี้หรือไม่"_s : u"บันทึกเรียบร้อยแล้ว"_s);
        // With an empty title the box shows "โปรแกรมคลังข้อสอบ", so the message row expects that
        // title instead of a blank one.
        QCOMPARE(title, question ? u"ลบข้อสอบ"_s : u"โปรแกรมคลังข้อสอบ"_s);
    }

    // The input box: Thai buttons, the typed text comes back.
    void inputBoxHasThaiButtons() {
        QtDialogs dialogs;
        QStringList seen;
        whenDialogOpens<QInputDialog>([&](QInputDialog* dialog) {
            const auto* box = dialog->findChild<QDialogButtonBox*>();
            if (box) seen = buttonTexts(box);
            // The dialog starts with "ม.1"; the test replaces it and accepts, so input() must
            // return the dialog's text, not the default it was given.
            dialog->setTextValue(u"ม.1/2"_s);
            dialog->accept();
        });
        // An optional with a value means OK was pressed; the expected value shows that the edited
        // text comes back.
        const std::optional<QString> typed = dialogs.input(nullptr, u"ใส่ชื่อห้อง"_s, QString(), u"ม.1"_s);
        QCOMPARE(seen, QStringList({u"ตกลง"_s, u"ยกเลิก"_s}));
        QCOMPARE(typed, std::optional<QString>(u"ม.1/2"_s));
    }

    // The open dialog of the production dialogs is Qt's own, in Thai; cancelling it gives no file.
    void openFileDialogIsQtsOwn() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QtDialogs dialogs;
        QString cancel;
        QString lookIn;
        // openFile must build Qt's widget dialog with DontUseNativeDialog set; otherwise the child
        // widgets looked up here would not exist.
        whenDialogOpens<QFileDialog>([&](QFileDialog* dialog) {
            QVERIFY(dialog->testOption(QFileDialog::DontUseNativeDialog));
            const auto* box = dialog->findChild<QDialogButtonBox*>(u"buttonBox"_s);
            if (box) cancel = box->button(QDialogButtonBox::Cancel)->text();
            lookIn = label(dialog, "lookInLabel");
            // Rejecting stands for the user cancelling; openFile must then return an empty string.
            dialog->reject();
        });
        QCOMPARE(dialogs.openFile(nullptr, u"เปิดแฟ้มรูปภาพ"_s, u"รูปภาพ (*.png *.jpg)"_s, dir.path()), QString());
        QCOMPARE(cancel, u"ยกเลิก"_s);
        QCOMPARE(lookIn, u"ค้นหาใน:"_s);
    }
};

}  // namespace velloq

// QTEST_MAIN creates a QApplication, which widgets need; the code page test needs none and uses
// QTEST_APPLESS_MAIN.
QTEST_MAIN(velloq::TestThaiDialogs)
#include "tst_thai_dialogs.moc"
