#pragma once

// A small bank for the copy and check tests, written through the store like the program writes it: a subject with
// Thai name, two multiple-choice items whose stems and choices are enciphered RTF files in the content folder (Thai
// words), a picture file the first item names, two class levels, an examinee, a stored result with its answers,
// an exam in progress with an answer, and the stored exam. tableRows() reads a table whole for comparing.
#include <QDate>
#include <QFile>
#include <QStringList>
#include <QTime>
#include <QtTest>

#include "bank/content_store.h"
#include "content/content_file.h"
#include "content/content_paths.h"
#include "content/item_cipher.h"
#include "legacy_fixture.h"
#include "platform/safe_file.h"
#include "store/database.h"

namespace velloq::test {

inline const QByteArray& pictureBytes() {
    static const QByteArray bytes = QByteArray("BM") + QByteArray(64, '\x7f') + QByteArray("\x00\x01\xfe\xff", 4);
    return bytes;
}

// Puts bytes under a file name where the bank of `db` keeps its content: the content folder of a store file, the
// content table of a bank on a server.
inline Status putContent(Database& db, const QString& contentFolder, const QString& name, const QByteArray& bytes) {
    if (!db.isServer()) return writeFileAtomically(contentFolder + u'/' + name, bytes);
    if (Status s = db.deleteRows(QStringLiteral("content_file"), {equals(QStringLiteral("name"), name)}); !s) return s;
    return db.insertRow(QStringLiteral("content_file"), {QStringLiteral("name"), QStringLiteral("data")},
                        {name, bytes});
}

// The same for an RTF document, enciphered with `key`.
inline Status putEnciphered(Database& db, const QString& contentFolder, const QString& name, const QByteArray& rtf,
                            const QString& key) {
    QByteArray bytes = rtf;
    itemCipher(bytes, key);
    return putContent(db, contentFolder, name, bytes);
}

inline bool dropContent(Database& db, const QString& contentFolder, const QString& name) {
    if (!db.isServer()) return QFile::remove(contentFolder + u'/' + name);
    return db.deleteRows(QStringLiteral("content_file"), {equals(QStringLiteral("name"), name)}).isOk() &&
           db.changes() == 1;
}

inline void fillCopyBank(Database& db, const QString& contentFolder, const QString& key) {
    const ContentPaths paths(contentFolder);
    auto ok = [](const Status& s) { QVERIFY2(s.isOk(), qPrintable(s.message())); };
    ok(db.insertRow(QStringLiteral("book"),
                    {QStringLiteral("code"), QStringLiteral("name_code"), QStringLiteral("class"),
                     QStringLiteral("tag1"), QStringLiteral("tag2"), QStringLiteral("tag3")},
                    {1, QStringLiteral("คณิตศาสตร์ ม.1"), QStringLiteral("ม.1"), QStringLiteral("O"), QStringLiteral("T"),
                     QStringLiteral("4")}));
    ok(db.insertRow(QStringLiteral("level1"),
                    {QStringLiteral("id_no"), QStringLiteral("subclass"), QStringLiteral("class")},
                    {1, QStringLiteral("ม.1/1"), QStringLiteral("ม.1")}));
    ok(db.insertRow(QStringLiteral("level1"),
                    {QStringLiteral("id_no"), QStringLiteral("subclass"), QStringLiteral("class")},
                    {2, QStringLiteral("ม.2/1"), QStringLiteral("ม.2")}));
    ok(db.insertRow(QStringLiteral("allstu1"),
                    {QStringLiteral("stud_code"), QStringLiteral("stud_prename"), QStringLiteral("stud_name"),
                     QStringLiteral("stud_no1"), QStringLiteral("stud_room")},
                    {QStringLiteral("10001"), QStringLiteral("เด็กหญิง"), QStringLiteral("สมศรี ใจดี"), QStringLiteral("1"),
                     QStringLiteral("ม.1/1")}));
    ok(db.insertRow(QStringLiteral("Osubject"), {QStringLiteral("subject_obj")}, {QStringLiteral("บวกลบเลขได้")}));
    ok(putContent(db, contentFolder, QStringLiteral("รูปที่1.bmp"), pictureBytes()));
    for (const QString& item : {QStringLiteral("001"), QStringLiteral("002")}) {
        ok(putEnciphered(db, contentFolder, contentFileName(ContentKind::Stem, 1, item),
                         legacyRtf(legacyStemWords(1, item)), key));
        QVariantList values{item, paths.stem(1, item)};
        for (int k = 1; k <= 4; ++k) {
            ok(putEnciphered(db, contentFolder, contentFileName(ContentKind::Choice, 1, item, k),
                             legacyRtf(QStringLiteral("ตัวเลือก %1 ของ %2").arg(k).arg(item)), key));
            values << paths.choice(1, item, k);
        }
        values << QStringLiteral("2") << QDate(2026, 11, 3) << 4
               << (item == QStringLiteral("001") ? paths.folder() + QStringLiteral("/รูปที่1.bmp") : QString())
               << QStringLiteral("บวกลบเลขได้") << QVariant(0.25);
        ok(db.insertRow(
            QStringLiteral("answer"),
            {QStringLiteral("no1"), QStringLiteral("stem"), QStringLiteral("ans0"), QStringLiteral("ans1"),
             QStringLiteral("ans2"), QStringLiteral("ans3"), QStringLiteral("correct"), QStringLiteral("lastpick"),
             QStringLiteral("pickcount"), QStringLiteral("pic1"), QStringLiteral("objtext"), QStringLiteral("p1")},
            values));
    }
    ok(db.insertRow(
        QStringLiteral("class1"),
        {QStringLiteral("std_code"), QStringLiteral("std_title"), QStringLiteral("std_name"), QStringLiteral("std_no"),
         QStringLiteral("std_class"), QStringLiteral("std_subject"), QStringLiteral("std_score"),
         QStringLiteral("std_full"), QStringLiteral("tota"), QStringLiteral("std_date"), QStringLiteral("std_time")},
        {QStringLiteral("10001"), QStringLiteral("เด็กหญิง"), QStringLiteral("สมศรี ใจดี"), QStringLiteral("1"),
         QStringLiteral("ม.1"), QStringLiteral("คณิตศาสตร์ ม.1"), QStringLiteral("1"), QStringLiteral("2"), 1,
         QDate(2026, 12, 1), QTime(9, 30, 15)}));
    ok(db.insertRow(
        QStringLiteral("result_answer"),
        {QStringLiteral("level"), QStringLiteral("std_code"), QStringLiteral("std_subject"), QStringLiteral("tota"),
         QStringLiteral("position"), QStringLiteral("item_no"), QStringLiteral("answer"), QStringLiteral("correct")},
        {0, QStringLiteral("10001"), QStringLiteral("คณิตศาสตร์ ม.1"), 1, 1, QStringLiteral("001"), QStringLiteral("2"),
         1}));
    // A deleted run leaves a gap in the row identities: the answer of the run that stays names it by its identity.
    for (const QString& code : {QStringLiteral("gone"), QStringLiteral("10001")})
        ok(db.insertRow(QStringLiteral("exam_run"),
                        {QStringLiteral("stud_code"), QStringLiteral("subject_code"), QStringLiteral("items")},
                        {code, QStringLiteral("คณิตศาสตร์ ม.1"), QStringLiteral("001,002")}));
    const qint64 run = db.lastInsertRowId();
    ok(db.deleteRows(QStringLiteral("exam_run"), {equals(QStringLiteral("stud_code"), QStringLiteral("gone"))}));
    ok(db.insertRow(QStringLiteral("exam_run_answer"),
                    {QStringLiteral("run_id"), QStringLiteral("position"), QStringLiteral("answer")},
                    {run, 1, QStringLiteral("3")}));
}

// Every row of a table with its row identity, in identity order; a failed read gives the message in `error`.
inline std::vector<std::vector<QVariant>> tableRows(Database& db, const TableDef& table, QString* error) {
    QStringList fields{QStringLiteral("\"rowid\"")};
    std::vector<ColumnKind> kinds{ColumnKind::Integer};
    for (const ColumnDef& c : table.columns) {
        fields << QLatin1Char('"') + c.name + QLatin1Char('"');
        kinds.push_back(c.kind);
    }
    std::vector<std::vector<QVariant>> rows;
    const Status s = db.query(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY rowid").arg(fields.join(u','), table.name),
                              {}, kinds, [&](std::vector<QVariant>&& row) { rows.push_back(std::move(row)); });
    if (!s) *error = table.name + QStringLiteral(": ") + s.message();
    return rows;
}

// Compares every table of the schema on two stores; the first difference is the message. The content table is left
// to contentOf(): a store file keeps its content in its folder, a server bank in that table.
inline QString firstDifference(Database& a, Database& b) {
    for (const TableDef& t : storeTables()) {
        if (t.name == QLatin1String(kContentTable)) continue;
        QString error;
        const auto left = tableRows(a, t, &error), right = tableRows(b, t, &error);
        if (!error.isEmpty()) return error;
        if (left.size() != right.size())
            return QStringLiteral("%1: %2 rows against %3").arg(t.name).arg(left.size()).arg(right.size());
        for (size_t r = 0; r < left.size(); ++r)
            for (size_t c = 0; c < left[r].size(); ++c)
                if (left[r][c] != right[r][c])
                    return QStringLiteral("%1 row %2 field %3: %4 against %5")
                        .arg(t.name)
                        .arg(r)
                        .arg(c)
                        .arg(left[r][c].toString(), right[r][c].toString());
    }
    return QString();
}

// Every content file a bank holds (its folder, or its table on a server), one line each: "name = hex of the bytes".
inline QStringList contentOf(Database& db, const QString& contentFolder) {
    const auto content = ContentStore::forBank(db, contentFolder);
    QStringList out;
    const Result<QStringList> locations = content->locations();
    if (!locations) return {QStringLiteral("<unreadable: ") + locations.message() + u'>'};
    for (const QString& location : locations.value()) {
        const Result<QByteArray> bytes = content->read(location);
        out << ContentStore::nameOf(location) + QStringLiteral(" = ") +
                   (bytes ? QString::fromLatin1(bytes.value().toHex()) : QStringLiteral("<unreadable>"));
    }
    out.sort();
    return out;
}

}  // namespace velloq::test
