/*
 * Builds the demo bank: a triangle PNG in the program folder, reference rows and the items of two
 * subjects. Reference tables are emptied and refilled in one transaction. Items then go one by one
 * through the same draft → write path as the add screen, each written with the settings' content
 * key. Old demo content files are removed first, and a marker file is written only after
 * everything succeeded. prepareDemoBank checks that marker, so a fill that stopped partway is run
 * again in full.
 */
#include "bank/demo_bank.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTextCursor>
#include <QTextDocument>

#include "bank/bank.h"
#include "bank/item_draft.h"
#include "bank/item_numbers.h"
#include "bank/item_writer.h"
#include "bank/subject.h"
#include "content/content_paths.h"
#include "platform/safe_file.h"
#include "platform/settings.h"
#include "richtext/picture_file.h"
#include "richtext/rtf.h"
#include "store/database.h"

namespace velloq {

using namespace Qt::StringLiterals;

namespace {

// The name of the marker file in the program folder; it exists only after a complete fill.
const QString kMarker = u"demo-filled"_s;
const QString kLevel = u"ม.1"_s;

// One demo item: texts in a small markup where ^{…} is superscript, _{…} subscript and [picture] the demo picture.
struct DemoItem {
    QString stem;
    QStringList choices;  // choices 1 … n; the others stay empty
    // Number of the correct choice, counted from 1.
    int correct;
    // Objective number, stored on the item as text.
    int objective;
    QString objectiveText;
    QString category;
    QString passage;      // empty: none
    bool picture = false;
};

// The content of a box as the rich-text box writes it.
QByteArray rtfOf(const QString& markup, const QString& picture = QString()) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat normal;
    normal.setFontFamilies({u"Garuda"_s});
    normal.setFontPointSize(14);
    cursor.setCharFormat(normal);
    // The markup is scanned one character or one construct at a time; each branch advances i past
    // what it consumed.
    for (qsizetype i = 0; i < markup.size();) {
        // A ^ or _ counts as markup only when "{" follows it; the text up to the next "}" gets the
        // superscript or subscript format.
        if ((markup[i] == u'^' || markup[i] == u'_') && i + 1 < markup.size() && markup[i + 1] == u'{') {
            const qsizetype end = markup.indexOf(u'}', i);
            QTextCharFormat f = normal;
            f.setVerticalAlignment(markup[i] == u'^' ? QTextCharFormat::AlignSuperScript
                                                      : QTextCharFormat::AlignSubScript);
            cursor.insertText(markup.mid(i + 2, end - i - 2), f);
            i = end + 1;
        } else if (markup.mid(i).startsWith(u"[picture]"_s)) {
            if (!picture.isEmpty()) rtf::insertPictureFile(cursor, picture);
            // Nine is the length of "[picture]". The token is consumed even when no picture path
            // is given, so it never shows as text.
            i += 9;
        } else if (markup[i] == u'\n') {
            cursor.insertBlock();
            ++i;
        } else {
            // Other characters are inserted one at a time in the normal format, so runs of text
            // carry no leftover sub- or superscript format.
            cursor.insertText(QString(markup[i]), normal);
            ++i;
        }
    }
    return rtf::write(document);
}

// A right triangle with its sides 3, 4 and c, as a PNG picture.
QByteArray trianglePicture() {
    // The picture is drawn on a white 320×220 RGB image and encoded to PNG in memory.
    QImage image(320, 220, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::black, 3));
        // The right angle is at a; the legs are a–b (marked 4) and a–c (marked 3), and c is
        // written beside the hypotenuse.
        const QPointF a(40, 180), b(280, 180), c(40, 30);
        p.drawPolygon(QPolygonF({a, b, c}));
        // A small square in the corner at a marks the right angle.
        p.drawRect(QRectF(40, 160, 20, 20));
        QFont font(u"Garuda"_s, 16);
        p.setFont(font);
        p.setPen(Qt::darkBlue);
        p.drawText(QPointF(150, 208), u"4"_s);
        p.drawText(QPointF(14, 110), u"3"_s);
        p.drawText(QPointF(170, 95), u"c"_s);
    }
    // The PNG is written to a QBuffer backed by the returned array; no file is touched here.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QVector<DemoItem> choiceItems() {
    return {
        {u"ข้อใดมีค่าเท่ากับ 2^{3} × 2^{2}"_s,
         {u"2^{5}"_s, u"2^{6}"_s, u"4^{5}"_s, u"4^{6}"_s},
         1, 1, u"เลขยกกำลัง"_s, u"ความรู้ความจำ"_s, QString()},
        {u"ถ้า x^{2} − 5x + 6 = 0 แล้ว x มีค่าเท่าใด"_s,
         {u"x = 2 หรือ x = 3"_s, u"x = −2 หรือ x = −3"_s, u"x = 1 หรือ x = 6"_s, u"x = −1 หรือ x = −6"_s},
         1, 2, u"สมการกำลังสอง"_s, u"การนำไปใช้"_s, QString()},
        {u"จากรูป สามเหลี่ยมมุมฉากมีด้านประกอบมุมฉากยาว 3 และ 4 หน่วย ด้าน c ยาวกี่หน่วย\n[picture]"_s,
         {u"5"_s, u"√7"_s, u"7"_s, u"12"_s},
         1, 3, u"ทฤษฎีบทพีทาโกรัส (a² + b² = c²)"_s, u"การนำไปใช้"_s, QString(), true},
        {u"จากบทความ ค่าเฉลี่ยเลขคณิต (x̄) ของคะแนนสอบของนักเรียนทั้งห้าคนเท่ากับเท่าใด"_s,
         {u"15"_s, u"16"_s, u"15.5"_s, u"18"_s},
         2, 4, u"สถิติเบื้องต้น"_s, u"ความเข้าใจ"_s,
         u"คะแนนสอบย่อยวิชาคณิตศาสตร์ของนักเรียนห้าคน ได้แก่ 12, 15, 18, 15 และ 20 คะแนน\n"
         u"ค่าเฉลี่ยเลขคณิตหาได้จาก x̄ = Σx ÷ n เมื่อ Σx คือผลรวมของคะแนนทั้งหมด และ n คือจำนวนคน"_s},
        {u"ข้อใดถูกต้อง"_s,
         {u"π ≈ 3.14"_s, u"√2 ≈ 1.73"_s, u"½ > ¾"_s, u"−5 ≥ 0"_s},
         1, 1, u"จำนวนจริง"_s, u"ความรู้ความจำ"_s, QString()},
    };
}

QVector<DemoItem> trueFalseItems() {
    const QStringList tf{u"ถูก"_s, u"ผิด"_s};
    return {
        {u"น้ำบริสุทธิ์เดือดที่ 100 °C เมื่อความดันเท่ากับ 1 บรรยากาศ"_s, tf, 1, 1, u"สมบัติของสาร"_s,
         u"ความรู้ความจำ"_s, QString()},
        {u"โมเลกุลของน้ำ (H_{2}O) ประกอบด้วยไฮโดรเจน 1 อะตอมและออกซิเจน 2 อะตอม"_s, tf, 2, 1, u"สมบัติของสาร"_s,
         u"ความเข้าใจ"_s, QString()},
        {u"ในอากาศ แสงเดินทางเร็วกว่าเสียง"_s, tf, 1, 2, u"คลื่นและแสง"_s, u"ความเข้าใจ"_s, QString()},
    };
}

// Rows are inserted in order, and the first failing insert stops the loop and is returned.
Status insertRows(Database& db, const QString& table, const QStringList& fields, const QList<QVariantList>& rows) {
    for (const QVariantList& row : rows)
        if (Status s = db.insertRow(table, fields, row); !s) return s;
    return Status::ok();
}

Status fillReferenceData(Database& db) {
    // Emptying and refilling happen in one transaction; returning early without commit leaves the
    // tables as they were.
    Transaction tx(db);
    if (!tx.status()) return tx.status();
    // Tables are emptied before the inserts, so a repeated fill does not duplicate rows. This
    // includes the two subjects' item tables.
    for (const QString& table : {u"book"_s, u"level1"_s, u"Osubject"_s, u"allstu1"_s, itemTableName(kDemoChoiceSubject),
                                 itemTableName(kDemoTrueFalseSubject)})
        if (Status s = db.deleteRows(table); !s) return s;
    Status s = insertRows(db, u"book"_s,
                          {u"code"_s, u"name_code"_s, u"class"_s, u"tag1"_s, u"tag2"_s, u"tag3"_s},
                          {{kDemoChoiceSubject, u"ค21101"_s, kLevel, u"O"_s, u"T"_s, u"4"_s},
                           {kDemoTrueFalseSubject, u"ว21102"_s, kLevel, u"T"_s, u"T"_s, u"4"_s}});
    if (s) s = insertRows(db, u"level1"_s, {u"id_no"_s, u"subclass"_s, u"class"_s},
                          {{1, u"ม.1"_s, u"ม.1"_s}, {2, u"ม.2"_s, u"ม.2"_s}});
    if (s) s = insertRows(db, u"Osubject"_s, {u"subject_obj"_s},
                          {{u"ความรู้ความจำ"_s}, {u"ความเข้าใจ"_s}, {u"การนำไปใช้"_s}, {u"การวิเคราะห์"_s}});
    if (s) s = insertRows(db, u"allstu1"_s,
                          {u"stud_code"_s, u"stud_prename"_s, u"stud_name"_s, u"stud_no1"_s, u"stud_room"_s},
                          {{u"10001"_s, u"ด.ช."_s, u"สมชาย ใจดี"_s, u"1"_s, kLevel},
                           {u"10002"_s, u"ด.ญ."_s, u"สมหญิง รักเรียน"_s, u"2"_s, kLevel},
                           {u"10003"_s, u"ด.ช."_s, u"มานะ ขยันยิ่ง"_s, u"3"_s, kLevel}});
    // Each insert runs only while the previous one succeeded; the first failure skips the rest and
    // the commit.
    if (!s) return s;
    return tx.commit();
}

Status addItems(Database& db, const Settings& settings, int subjectNo, const QVector<DemoItem>& items,
                const QString& picturePath) {
    // A Bank over the same database gives loadSubject and addItem their subject record and content
    // store.
    Bank bank(db, settings.contentFolder(), settings.contentKey);
    auto subject = loadSubject(bank, subjectNo);
    if (!subject) return subject.status();
    const ContentPaths paths(settings.contentFolder());
    const QDate today = QDate::currentDate();
    int n = 0;
    for (const DemoItem& d : items) {
        ItemDraft item;
        // Items are numbered 1, 2, 3 … within each subject, in the order of the list.
        item.number = itemNumberText(++n);
        item.stem.rtf = rtfOf(d.stem, d.picture ? picturePath : QString());
        item.stem.blank = false;
        // Every draft has five choice boxes; boxes past the listed choices get empty text and are
        // marked blank.
        for (int k = 1; k <= 5; ++k) {
            ItemDraft::Box& box = item.choices[static_cast<size_t>(k - 1)];
            const QString text = d.choices.value(k - 1);
            box.rtf = rtfOf(text);
            box.text = text;
            box.blank = text.isEmpty();
        }
        item.answer = d.correct;
        item.labels = {u"(ก)."_s, u"(ข)."_s, u"(ค)."_s, u"(ง)."_s, u"(จ)."_s};
        // Sample statistics derived from n: item 1 gets r "0.37" and p "0.66", item 5 gets r
        // "0.65" and p "0.30".
        item.itemR = u"0.%1"_s.arg(30 + 7 * n);
        item.itemP = u"0.%1"_s.arg(75 - 9 * n);
        for (size_t i = 0; i < 5; ++i) {
            const bool correct = static_cast<int>(i) + 1 == d.correct;
            // The correct choice carries the item's own r and p. Other listed choices get -0.12
            // and 0.10. Empty boxes get 0.
            item.choiceR[i] = correct ? item.itemR : (i < static_cast<size_t>(d.choices.size()) ? u"-0.12"_s : u"0"_s);
            item.choiceP[i] = correct ? item.itemP : (i < static_cast<size_t>(d.choices.size()) ? u"0.10"_s : u"0"_s);
        }
        item.objectiveNo = QString::number(d.objective);
        item.objectiveText = d.objectiveText;
        item.category = d.category;
        // The picture path is kept in the first picture slot as well as embedded in the stem.
        if (d.picture) item.pictures[0] = picturePath;
        if (!d.passage.isEmpty()) {
            // A passage gets its content path from ContentPaths for this subject and item number.
            item.passagePath = paths.passage(subjectNo, item.number);
            item.passageRtf = rtfOf(d.passage);
        }
        // Each item is written on its own. A failure stops the fill before the marker is written,
        // so the next prepare fills again.
        if (Status s = addItem(db, subject.value(), bank.content(), settings.contentKey,
                               newItemWrite(subject.value(), paths, item, today));
            !s)
            return s;
    }
    return Status::ok();
}

}  // namespace

QString demoFolder(const QString& dataDir) {
    // With a data directory given, the demo lives in its "demo" subfolder; otherwise in
    // "velloq-demo" under the generic data location.
    if (!dataDir.isEmpty()) return QDir(dataDir).filePath(u"demo"_s);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(u"velloq-demo"_s);
}

Status fillDemoBank(Database& db, const Settings& settings) {
    const QString pictures = QDir(settings.programFolder).filePath(u"pictures"_s);
    // The pictures folder must exist before the triangle can be written into it.
    if (!QDir().mkpath(pictures)) return Status::error(u"สร้างโฟลเดอร์ %1 ไม่ได้"_s.arg(pictures));
    const QString triangle = QDir(pictures).filePath(u"triangle.png"_s);
    if (Status s = writeFileAtomically(triangle, trianglePicture()); !s) return s;
    // Content files of an earlier, interrupted fill are replaced by the items written now.
    for (int subject : {kDemoChoiceSubject, kDemoTrueFalseSubject})
        for (int n = 1; n <= 5; ++n) {
            // Stem, passage and all five choice files of items 1 to 5 of both subjects are
            // removed. This matches the most items the demo lists per subject. Failed removes of
            // absent files are ignored.
            const ContentPaths paths(settings.contentFolder());
            const QString number = itemNumberText(n);
            QFile::remove(paths.stem(subject, number));
            QFile::remove(paths.passage(subject, number));
            for (int k = 1; k <= 5; ++k) QFile::remove(paths.choice(subject, number, k));
        }
    // Reference data comes first: the items rely on the subject rows that it writes in "book".
    if (Status s = fillReferenceData(db); !s) return s;
    if (Status s = addItems(db, settings, kDemoChoiceSubject, choiceItems(), triangle); !s) return s;
    if (Status s = addItems(db, settings, kDemoTrueFalseSubject, trueFalseItems(), QString()); !s) return s;
    // The marker is written last and atomically, so its presence means every step before it
    // succeeded.
    return writeFileAtomically(QDir(settings.programFolder).filePath(kMarker), QByteArrayLiteral("1\n"));
}

Status prepareDemoBank(Database& db, const Settings& settings) {
    // Any existing marker skips the fill; its content is not read.
    if (QFile::exists(QDir(settings.programFolder).filePath(kMarker))) return Status::ok();
    return fillDemoBank(db, settings);
}

}  // namespace velloq
