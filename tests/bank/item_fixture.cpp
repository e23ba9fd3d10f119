/*
 * Writes test items into a subject's table and reads them back, keeping each item's RTF stem and
 * choices enciphered with `key` wherever the bank's ContentStore keeps content: files in the
 * content folder, or rows of the content_file table. The constructor binds one database, content
 * store, key and subject, and every method works through them. add() writes the content before the
 * record. contentOf() and items() find records, read their content through the store with the key,
 * and unwrap the RTF body with textOf(). holds(), bytesOf(), drop() and contentNames() look at the
 * store directly.
 */
#include "item_fixture.h"

#include <QFile>
#include <QRegularExpression>

#include "content/content_file.h"
#include "content/item_cipher.h"
#include "platform/safe_file.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq::test {

ItemFixture::ItemFixture(Database& d, QString contentFolder, QString k, Subject s)
    : db(d),
      paths(contentFolder),
      store(ContentStore::forBank(d, contentFolder)),
      key(std::move(k)),
      subject(std::move(s)) {}

namespace {

// Puts a file where the bank keeps its content.
bool put(const ContentStore& content, Database& db, const QString& storedPath, const QByteArray& bytes) {
    const QString location = content.locate(storedPath);
    if (!content.inTable()) return writeFileAtomically(location, bytes).isOk();
    // Deleting by name before inserting makes a repeated put replace the stored bytes instead of
    // adding a second row with the same name.
    return db.deleteRows(QStringLiteral("content_file"), {equals(QStringLiteral("name"), location)}).isOk() &&
           db.insertRow(QStringLiteral("content_file"), {QStringLiteral("name"), QStringLiteral("data")},
                        {location, bytes})
               .isOk();
}

bool putEnciphered(const ContentStore& content, Database& db, const QString& storedPath, const QString& text,
                   const QString& key) {
    QByteArray bytes = text.toUtf8();
    // When enciphering fails, nothing is written.
    if (!itemCipher(bytes, key)) return false;
    return put(content, db, storedPath, bytes);
}

}  // namespace

bool ItemFixture::holds(const QString& storedPath) const {
    const Result<bool> there = store->contains(store->locate(storedPath));
    return there && there.value();
}

QByteArray ItemFixture::bytesOf(const QString& storedPath) const {
    const Result<QByteArray> bytes = store->readStored(storedPath);
    return bytes ? bytes.value() : QByteArray();
}

bool ItemFixture::drop(const QString& storedPath) {
    const QString location = store->locate(storedPath);
    // The holds() check makes dropping an absent file return false. On a server bank this matters,
    // because deleteRows succeeds even when no row matches.
    if (!holds(storedPath)) return false;
    if (!store->inTable()) return QFile::remove(location);
    return db.deleteRows(QStringLiteral("content_file"), {equals(QStringLiteral("name"), location)}).isOk();
}

QStringList ItemFixture::contentNames() const {
    QStringList out;
    const Result<QStringList> locations = store->locations();
    if (locations)
        for (const QString& l : locations.value()) out << ContentStore::nameOf(l);
    out.sort();
    return out;
}

QString ItemFixture::rtfOf(const QString& text) { return QStringLiteral("{\\rtf1\\ansi %1\\par}").arg(text); }

QString ItemFixture::textOf(const QByteArray& rtf) {
    // Only the exact wrapper that rtfOf() writes matches. For example, "{\rtf1\ansi stem of
    // a\par}" gives "stem of a", and anything else gives "<unreadable>".
    static const QRegularExpression body(QStringLiteral("^\\{\\\\rtf1\\\\ansi (.*)\\\\par\\}$"));
    const auto m = body.match(QString::fromUtf8(rtf));
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<unreadable>");
}

bool ItemFixture::add(const QString& number, const QString& tag, int objective, bool passage, int correct) {
    const int s = subject.no;
    QStringList fields{QStringLiteral("no1"), QStringLiteral("stem"), QStringLiteral("nonum"),
                       QStringLiteral("objtext"), QStringLiteral("correct")};
    // nonum holds the objective, and correct holds the path of the choice numbered `correct`. For
    // example, correct 2 stores the path of choice 2.
    QVariantList values{number, paths.stem(s, number), objective, QStringLiteral("-"), paths.choice(s, number, correct)};
    // If a put fails partway, files already written stay in the store and no record is inserted.
    if (!putEnciphered(*store, db, paths.stem(s, number), rtfOf(QStringLiteral("stem of ") + tag), key)) return false;
    const char* choiceFields[] = {"ans0", "ans1", "ans2", "ans3", "ans4"};
    for (int k = 1; k <= 5; ++k) {
        const QString p = paths.choice(s, number, k);
        if (!putEnciphered(*store, db, p, rtfOf(QStringLiteral("choice %1 of %2").arg(k).arg(tag)), key)) return false;
        fields << QLatin1String(choiceFields[k - 1]);
        values << p;
    }
    // The passage is stored plain, not enciphered.
    if (passage) {
        if (!put(*store, db, paths.passage(s, number), rtfOf(QStringLiteral("passage of ") + tag).toUtf8()))
            return false;
        fields << QStringLiteral("richt");
        values << paths.passage(s, number);
    }
    return db.insertRow(subject.table(), fields, values).isOk();
}

QString ItemFixture::contentOf(const QString& number) const {
    auto rs = db.openTable(subject.table(), {equals(QStringLiteral("no1"), number)});
    if (!rs || rs.value()->eof()) return QStringLiteral("<no item>");
    const RecordSet& r = *rs.value();
    QStringList parts;
    for (int field : {int(item::stem), int(item::ans0), int(item::ans1), int(item::ans2), int(item::ans3),
                      int(item::ans4)}) {
        // Each of the six fields gives one part, and a read failure shows as "<missing>". The
        // parts are joined with '|', so a whole item reads "stem of t|choice 1 of t|…|choice 5 of
        // t".
        auto bytes = store->readContent(r.text(field), key);
        parts << (bytes ? textOf(bytes.value()) : QStringLiteral("<missing>"));
    }
    return parts.join(u'|');
}

// With no order fields, the records come back in whatever order the store returns them.
QStringList ItemFixture::itemsInTableOrder() const { return items({}); }

QStringList ItemFixture::itemsInNumberOrder() const { return items({QStringLiteral("no1")}); }

qint64 ItemFixture::idOf(const QString& number) const {
    auto rs = db.openTable(subject.table(), {equals(QStringLiteral("no1"), number)});
    // Gives 0 when no record has that number.
    return rs && !rs.value()->eof() ? rs.value()->rowId() : 0;
}

QStringList ItemFixture::items(const QStringList& order) const {
    QStringList out;
    auto rs = db.openTable(subject.table(), {}, order);
    if (!rs) return out;
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext()) {
        auto bytes = store->readContent(r.text(item::stem), key);
        const QString stem = bytes ? textOf(bytes.value()) : QStringLiteral("<missing>");
        // Drops the "stem of " prefix, so item 001 added with tag "a" shows as "001=a".
        out << r.text(item::no1) + u'=' + stem.mid(QStringLiteral("stem of ").size());
    }
    return out;
}

}  // namespace velloq::test
