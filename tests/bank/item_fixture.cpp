#include "item_fixture.h"

#include <QFile>
#include <QRegularExpression>

#include "content/content_file.h"
#include "store/database.h"
#include "store/record_set.h"

namespace velloq::test {

ItemFixture::ItemFixture(Database& d, QString contentFolder, QString k, Subject s)
    : db(d), paths(std::move(contentFolder)), key(std::move(k)), subject(std::move(s)) {}

QString ItemFixture::rtfOf(const QString& text) { return QStringLiteral("{\\rtf1\\ansi %1\\par}").arg(text); }

QString ItemFixture::textOf(const QByteArray& rtf) {
    static const QRegularExpression body(QStringLiteral("^\\{\\\\rtf1\\\\ansi (.*)\\\\par\\}$"));
    const auto m = body.match(QString::fromUtf8(rtf));
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<unreadable>");
}

bool ItemFixture::add(const QString& number, const QString& tag, int objective, bool passage, int correct) {
    const int s = subject.no;
    QStringList fields{QStringLiteral("no1"), QStringLiteral("stem"), QStringLiteral("nonum"),
                       QStringLiteral("objtext"), QStringLiteral("correct")};
    QVariantList values{number, paths.stem(s, number), objective, QStringLiteral("-"), paths.choice(s, number, correct)};
    if (!writeContentFile(paths.stem(s, number), rtfOf(QStringLiteral("stem of ") + tag).toUtf8(), key)) return false;
    const char* choiceFields[] = {"ans0", "ans1", "ans2", "ans3", "ans4"};
    for (int k = 1; k <= 5; ++k) {
        const QString p = paths.choice(s, number, k);
        if (!writeContentFile(p, rtfOf(QStringLiteral("choice %1 of %2").arg(k).arg(tag)).toUtf8(), key)) return false;
        fields << QLatin1String(choiceFields[k - 1]);
        values << p;
    }
    if (passage) {
        QFile f(paths.passage(s, number));
        if (!f.open(QIODevice::WriteOnly)) return false;
        f.write(rtfOf(QStringLiteral("passage of ") + tag).toUtf8());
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
        auto bytes = readContentFile(paths.resolve(r.text(field)), key);
        parts << (bytes ? textOf(bytes.value()) : QStringLiteral("<missing>"));
    }
    return parts.join(u'|');
}

QStringList ItemFixture::itemsInTableOrder() const { return items({}); }

QStringList ItemFixture::itemsInNumberOrder() const { return items({QStringLiteral("no1")}); }

qint64 ItemFixture::idOf(const QString& number) const {
    auto rs = db.openTable(subject.table(), {equals(QStringLiteral("no1"), number)});
    return rs && !rs.value()->eof() ? rs.value()->rowId() : 0;
}

QStringList ItemFixture::items(const QStringList& order) const {
    QStringList out;
    auto rs = db.openTable(subject.table(), {}, order);
    if (!rs) return out;
    for (RecordSet& r = *rs.value(); !r.eof(); r.moveNext()) {
        auto bytes = readContentFile(paths.resolve(r.text(item::stem)), key);
        const QString stem = bytes ? textOf(bytes.value()) : QStringLiteral("<missing>");
        out << r.text(item::no1) + u'=' + stem.mid(QStringLiteral("stem of ").size());
    }
    return out;
}

}  // namespace velloq::test
