/*
 * Implements Dialogs with Qt's own widgets. Each one runs modally, through exec() or a static
 * helper, and its answer is turned into the plain value the interface promises. Message boxes and
 * input boxes take their OK and Cancel captions from the constants here. Message, question, input,
 * password and print dialogs use the program title when the title given is empty. The file,
 * folder, font and colour choosers pass DontUseNativeDialog. Cancel is read per dialog: from the
 * dialog's result code, an empty path, getFont's ok flag or an invalid colour.
 */
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include "platform/dialogs.h"

namespace velloq {

// Qt's own (not the desktop's) dialogs are used, so that they speak Thai through the program's translation
// (installThaiTranslation()); the buttons of message boxes and input boxes are named here as well.
namespace {
const QString kProgramTitle = QStringLiteral("โปรแกรมคลังข้อสอบ");
const QString kOk = QStringLiteral("ตกลง");
const QString kCancel = QStringLiteral("ยกเลิก");

QString titleOr(const QString& title) { return title.isEmpty() ? kProgramTitle : title; }

// Icon::None, and any value outside the enum, gives no icon.
QMessageBox::Icon toQt(Dialogs::Icon icon) {
    switch (icon) {
        case Dialogs::Icon::Information: return QMessageBox::Information;
        case Dialogs::Icon::Warning: return QMessageBox::Warning;
        case Dialogs::Icon::Critical: return QMessageBox::Critical;
        case Dialogs::Icon::Question: return QMessageBox::Question;
        case Dialogs::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

void QtDialogs::message(QWidget* parent, const QString& text, const QString& title, Icon icon) {
    QMessageBox box(toQt(icon), titleOr(title), text, QMessageBox::Ok, parent);
    // The constructor creates the standard button with Qt's own caption, so the caption is
    // replaced before the box is shown.
    box.button(QMessageBox::Ok)->setText(kOk);
    box.exec();
}

bool QtDialogs::question(QWidget* parent, const QString& text, const QString& title) {
    QMessageBox box(QMessageBox::Question, titleOr(title), text, QMessageBox::Ok | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Ok)->setText(kOk);
    box.button(QMessageBox::Cancel)->setText(kCancel);
    // Anything but the OK button, including Escape or closing the window, counts as false.
    return box.exec() == QMessageBox::Ok;
}

std::optional<QString> QtDialogs::input(QWidget* parent, const QString& prompt, const QString& title,
                                        const QString& initial) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextValue(initial);
    dialog.setOkButtonText(kOk);
    dialog.setCancelButtonText(kCancel);
    // A rejected dialog gives nullopt. An accepted empty text stays an empty string, so callers
    // can tell an empty answer from a cancel.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

std::optional<QString> QtDialogs::password(QWidget* parent, const QString& prompt, const QString& title) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    dialog.setTextEchoMode(QLineEdit::Password);
    dialog.setOkButtonText(kOk);
    dialog.setCancelButtonText(kCancel);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.textValue();
}

QString QtDialogs::folder(QWidget* parent, const QString& title, const QString& start) {
    // Qt returns an empty string when the chooser is cancelled, which matches the interface.
    return QFileDialog::getExistingDirectory(parent, title, start,
                                             QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
}

QString QtDialogs::openFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) {
    // The filter the user picks is not reported. saveFile adds no suffix either, so callers such
    // as the PDF output add their own.
    return QFileDialog::getOpenFileName(parent, title, folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

QString QtDialogs::saveFile(QWidget* parent, const QString& title, const QString& filter, const QString& folder) {
    return QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr, QFileDialog::DontUseNativeDialog);
}

std::optional<QFont> QtDialogs::font(QWidget* parent, const QFont& initial) {
    bool ok = false;
    // getFont returns the initial font on Cancel, so only the ok flag tells a choice from a
    // cancel.
    QFont f = QFontDialog::getFont(&ok, initial, parent, QString(), QFontDialog::DontUseNativeDialog);
    if (!ok) return std::nullopt;
    return f;
}

std::optional<QColor> QtDialogs::color(QWidget* parent, const QColor& initial) {
    QColor c = QColorDialog::getColor(initial, parent, QString(), QColorDialog::DontUseNativeDialog);
    // getColor returns an invalid colour when cancelled.
    if (!c.isValid()) return std::nullopt;
    return c;
}

bool QtDialogs::print(QWidget* parent, const QString& title) {
    // Only the dialog's answer comes back: the settings chosen on this local printer end with the
    // call.
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(titleOr(title));
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace velloq
