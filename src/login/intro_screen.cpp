/*
 * Shows a read-only page describing the program, whether each delivered password is still in
 * force, and the first steps. The constructor builds the text box and the close button. onActivate
 * reads the bank's password state each time the screen comes up and fills the page through
 * introText. The close button unloads this screen and shows the login screen.
 */
#include "login/intro_screen.h"

#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "bank/passwords.h"
#include "ui/screen_host.h"
#include "ui/screen_names.h"

namespace velloq {

// Every widget is parented to the central widget, so Qt's parent chain owns and deletes them with
// the screen. Only the close button is wired up here, because the text is filled later in
// onActivate.
IntroScreen::IntroScreen(AppContext& context) : Screen(context, screens::intro) {
    setWindowTitle(QStringLiteral("โปรแกรมคลังข้อสอบ "));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    m_text = new QTextEdit(central);
    m_text->setObjectName(QStringLiteral("RichTextBox1"));
    m_text->setReadOnly(true);
    m_text->setMinimumSize(640, 460);
    m_close = new QPushButton(QStringLiteral("ปิดหน้าต่าง"), central);
    m_close->setObjectName(QStringLiteral("Command1"));
    m_close->setToolTip(QStringLiteral("ปิดรูปภาพ"));
    layout->addWidget(m_text);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);
    setCentralWidget(central);
    connect(m_close, &QPushButton::clicked, this, &IntroScreen::closeIntro);
}

// Builds the page as a list of lines: the fixed feature list, then one line per password owner,
// then the work and install steps. For example, with (true, false) the controller line shows
// deliveredPassword(Controller), and the examinee line says that password has been changed from
// its default.
QString IntroScreen::introText(bool controllerDelivered, bool examineeDelivered) {
    // A row of 51 asterisks; it separates the page's four sections.
    const QString stars(51, u'*');
    QStringList lines{
        QStringLiteral("                              โปรแกรม Velloq "),
        QStringLiteral("เป็นโปรแกรมสำหรับทำสื่อ(คลังข้อสอบ) การเรียนการสอน ของอาจารย์ และผู้สนใจทั่วไป"),
        QStringLiteral(" ซึ่งมีทั้งรุ่นที่ เป็น Stand Aload  และ Network "),
        QStringLiteral("โดยมีความสามารถของโปรแกรมดังนี้"),
        QStringLiteral("1. โปรแกรมสามารถจัดเก็บข้อสอบได้ทุกวิชา"),
        QStringLiteral("2. สามารถใช้กับข้อสอบประเภท Multimedia เช่น เสียง, ภาพยนตร์ , วิดีโอ ฯลฯ"),
        QStringLiteral("3. สามารถจัดเก็บข้อสอบแบบเลือกตอบ 4 ตัวเลือก 5 ตัวเลือก ถูกผิด และเติมคำ"),
        QStringLiteral("4. สามารถเก็บข้อสอบจุดประสงค์ของข้อสอบ"),
        QStringLiteral("5. สามารถจัดเก็บข้อสอบที่มีเนื้อเรื่องได้"),
        QStringLiteral("6. สามารถดำเนินการสอบด้วยระบบคอมพิวเตอร์เครือข่าย"),
        QStringLiteral("7. สามารถเลือกข้อสอบ และสุ่มเลือกข้อสอบได้"),
        QStringLiteral("8. สามารถสุ่มเลือกข้อสอบตามค่าสถิต (ค่าความยาก)"),
        QStringLiteral("9. สามารถสุ่มเลือกข้อสอบตามพฤติกรรมด้านความรู้-ความจำ(Cognitive Domain)"),
        QStringLiteral("10. สามารถสุ่มตัวเลือกของข้อสอบได้"),
        QStringLiteral("11. สามารถรายงานผลสอบเป็นรายจุดประสงค์ เพื่อที่จะได้ทราบว่าผู้สอบผ่านจุดประสงค์ใดบ้าง "
                       "และเก็บผลสอบลงในฐานข้อมูล"),
        QStringLiteral("12. สามารถเพิ่ม แก้ไข หรือลบข้อสอบ"),
        QStringLiteral("13. สามารถเก็บค่าสถิตที่เกี่ยวข้องกับข้อสอบ เช่น ค่าความยาก ค่าอำนาจจำแนก "
                       "และพฤติกรรมด้านความรู้-ความจำ(Cognitive Domain) ไว้ในข้อสอบแต่ละข้อ"),
        QStringLiteral("14. สามารถใช้โปรแกรมวิเคราะห์ข้อสอบ โอนค่าความยาก และอำนาจจำแนก มาใช้กับโปรแกรมได้"),
        QStringLiteral("15. สามารถสร้างรายวิชาจำนวนมาก 200 รายวิชา"),
        QStringLiteral("16. สามารถนำข้อสอบที่เก็บอยู่ในแฟ้ม Microsoft Word เข้ามาใช้ในโปแกรมได้"),
        QStringLiteral("17. ข้อสอบที่เก็บอยู่ในคลังข้อสอบ สามารถนำมาจัดให้อยู่ในแฟ้ม Microsoft Word ได้"),
        QStringLiteral("18. สามารถใช้โปรแกรมวิเคราะห์ข้อสอบ นำค่าความยากและอำนาจจำแนกมาใช้ในโปรแกรมได้"),
        QStringLiteral("19. นำผลการทำข้อสอบมาวิเคราะห์ข้อสอบได้"),
        QStringLiteral("20. มีระบบรักษาความปลอดภัยของข้อสอบโดยวิธีการเข้ารหัสแฟ้มข้อมูล"),
        stars,
    };
    // The delivered password appears in the text only when its flag is true, so it is not shown
    // once it has been changed.
    lines << (controllerDelivered
                  ? QStringLiteral("รหัสผ่านเริ่มต้นของผู้ควบคุม คือ ") + deliveredPassword(PasswordOwner::Controller)
                  : QStringLiteral("รหัสผ่านของผู้ควบคุมถูกเปลี่ยนจากค่าเริ่มต้นแล้ว"));
    lines << (examineeDelivered
                  ? QStringLiteral("รหัสผ่านเริ่มต้นของผู้เข้าสอบ คือ ") + deliveredPassword(PasswordOwner::Examinee)
                  : QStringLiteral("รหัสผ่านของผู้เข้าสอบถูกเปลี่ยนจากค่าเริ่มต้นแล้ว"));
    lines << stars << QStringLiteral("ขั้นตอนการทำงานของโปรแกรม")
          << QStringLiteral("1. จำเป็นติดตั้งฐานข้อมูลจากหน้าเมนูหลักก่อน") << QStringLiteral("2. เพิ่มข้อสอบ")
          << QStringLiteral("3. เลือกข้อสอบทึ่ต้องการ") << QStringLiteral("4. ผู้เข้าสอบทำข้อสอบและรายงานผล") << stars
          << QStringLiteral("ขั้นตอนการติดตั้งโปรแกรม")
          << QStringLiteral("1. ห้ามเปลี่ยน Directory ในขั้นตอนการติดตั้งโปรแกรม") << stars
          << QStringLiteral("ติดต่อสอบถามการใช้โปรแกรมได้ที่ผู้ดูแลระบบของสถานศึกษา");
    // Lines are joined with CRLF. setPlainText shows each entry on its own line.
    return lines.join(QStringLiteral("\r\n"));
}

// A Passwords object is built on every activation, not kept, so the two password lines follow the
// bank each time the page is shown, for example after a password change.
void IntroScreen::onActivate() {
    const Passwords passwords(*ctx().bank);
    m_text->setPlainText(introText(passwords.deliveredInForce(PasswordOwner::Controller),
                                   passwords.deliveredInForce(PasswordOwner::Examinee)));
}

// This screen is unloaded before login is shown, so only one of the two stays loaded.
void IntroScreen::closeIntro() {
    ctx().host->unload(formName());
    ctx().host->show(screens::login);
}

}  // namespace velloq
