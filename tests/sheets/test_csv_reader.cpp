// The CSV reader: fields, quotes, line ends, separators, text encodings, and its messages.
#include <QTest>

#include "sheets/csv_reader.h"
#include "sheet_fixtures.h"

using namespace velloq;
using namespace velloq::test;
using namespace Qt::StringLiterals;

using Rows = std::vector<QStringList>;
// Registers Rows with the meta-type system so it can serve as a QTest data column.
Q_DECLARE_METATYPE(Rows)

namespace {

// Every case reads under the file name list.csv and the sheet name list. The expected messages
// below quote these names, and the result must carry list as its sheet name.
Result<Sheet> readCsv(const QByteArray& bytes) {
    CsvReader reader(bytes, u"list.csv"_s, u"list"_s);
    return reader.readSheet(0, {});
}

}  // namespace

class CsvReaderTest : public QObject {
    Q_OBJECT

private slots:
    // The trickier rows work like this. A line of only separators gives an empty row, not empty
    // fields. Blank lines inside the data stay as empty rows, but trailing ones are dropped. Text
    // after a closing quote joins the field, and blanks around a field are kept.
    void splitsFields_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("expected");
        QTest::newRow("plain") << u"a,b,c\n1,2,3\n"_s << Rows{{u"a"_s, u"b"_s, u"c"_s}, {u"1"_s, u"2"_s, u"3"_s}};
        QTest::newRow("no newline at the end") << u"a,b\n1,2"_s << Rows{{u"a"_s, u"b"_s}, {u"1"_s, u"2"_s}};
        QTest::newRow("crlf") << u"a,b\r\n1,2\r\n"_s << Rows{{u"a"_s, u"b"_s}, {u"1"_s, u"2"_s}};
        QTest::newRow("lone cr") << u"a\rb\r"_s << Rows{{u"a"_s}, {u"b"_s}};
        QTest::newRow("quoted separator") << u"\"สมชาย, ใจดี\",2\n"_s << Rows{{u"สมชาย, ใจดี"_s, u"2"_s}};
        QTest::newRow("doubled quotes") << u"\"say \"\"hi\"\"\",x\n"_s << Rows{{u"say \"hi\""_s, u"x"_s}};
        QTest::newRow("line breaks inside quotes")
            << u"\"one\ntwo\",\"three\r\nfour\"\nnext\n"_s << Rows{{u"one\ntwo"_s, u"three\r\nfour"_s}, {u"next"_s}};
        QTest::newRow("empty fields") << u"a,,c\n,,\n,b\n"_s
                                      << Rows{{u"a"_s, QString(), u"c"_s}, {}, {QString(), u"b"_s}};
        QTest::newRow("empty quoted field") << u"\"\",x\n"_s << Rows{{QString(), u"x"_s}};
        QTest::newRow("blank lines inside kept, at the end dropped")
            << u"a\n\nb\n\n\n"_s << Rows{{u"a"_s}, {}, {u"b"_s}};
        QTest::newRow("quote inside an unquoted field") << u"O\"Brien,5 \"x\"\n"_s
                                                        << Rows{{u"O\"Brien"_s, u"5 \"x\""_s}};
        QTest::newRow("text after a closing quote") << u"\"ab\"c,d\n"_s << Rows{{u"abc"_s, u"d"_s}};
        QTest::newRow("single quote") << u"John O'Brien,1\n"_s << Rows{{u"John O'Brien"_s, u"1"_s}};
        QTest::newRow("blanks kept") << u" a , b \n"_s << Rows{{u" a "_s, u" b "_s}};
        // In the semicolon and tab cases a comma is ordinary text, as 2,5 and c,d show. In a,b;c,
        // one comma ties with one semicolon, and the comma is used.
        QTest::newRow("semicolons") << u"a;b;\"c;d\"\n1;2,5;3\n"_s
                                    << Rows{{u"a"_s, u"b"_s, u"c;d"_s}, {u"1"_s, u"2,5"_s, u"3"_s}};
        QTest::newRow("tabs") << u"a\tb\tc,d\n1\t2\t3\n"_s
                              << Rows{{u"a"_s, u"b"_s, u"c,d"_s}, {u"1"_s, u"2"_s, u"3"_s}};
        QTest::newRow("commas win a tie") << u"a,b;c\n"_s << Rows{{u"a"_s, u"b;c"_s}};
        QTest::newRow("only blank lines") << u"\n\r\n\n"_s << Rows{};
    }

    void splitsFields() {
        QFETCH(QString, text);
        QFETCH(Rows, expected);
        Result<Sheet> read = readCsv(text.toUtf8());
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->name, u"list"_s);
        QCOMPARE(read->rows, expected);
    }

    void decodesText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        const QString thai = u"สมชาย ใจดี, ม.1/1 ฿๑๒"_s;
        QTest::newRow("utf-8") << thai.toUtf8() << thai;
        // The UTF-8 byte-order mark must be dropped, not decoded into the text.
        QTest::newRow("utf-8 with byte-order mark") << "\xEF\xBB\xBF" + thai.toUtf8() << thai;
        QTest::newRow("code page 874") << toCp874(thai) << thai;
        QTest::newRow("code page 874 punctuation")
            << QByteArray("\x80\x85\x91\x92\x93\x94\x95\x96\x97\xA0")
            << u"\u20AC\u2026\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u00A0"_s;
        // 0xDB and 0xFF have no character in code page 874, and each decodes to U+FFFD.
        QTest::newRow("code page 874 unassigned bytes") << QByteArray("a\xDB\xFF") << u"a\uFFFD\uFFFD"_s;
        // UTF-16 input is built by hand: the byte-order mark first, then each UTF-16 unit written
        // low byte first for little-endian and high byte first for big-endian.
        QByteArray le("\xFF\xFE"), be("\xFE\xFF");
        for (const QChar c : thai) {
            le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
            be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        }
        QTest::newRow("utf-16 little-endian") << le << thai;
        QTest::newRow("utf-16 big-endian") << be << thai;
        QTest::newRow("ascii") << QByteArray("plain") << u"plain"_s;
    }

    void decodesText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(CsvReader::decode(bytes), text);
    }

    void readsCodePage874Rows() {
        Result<Sheet> read = readCsv(toCp874(u"รหัส,ชื่อ\r\n6401,\"นาย สมชาย\"\r\n"_s));
        QVERIFY2(read.isOk(), qPrintable(read.message()));
        QCOMPARE(read->rows, (Rows{{u"รหัส"_s, u"ชื่อ"_s}, {u"6401"_s, u"นาย สมชาย"_s}}));
    }

    void namesTheRowOfAnOpenQuote() {
        // Row 2 opens and closes a quote across a line break and still counts as one row. The
        // quote left open starts on row 3, and the message names that row rather than the last
        // line.
        Result<Sheet> read = readCsv("a,b\n\"x\ny\",z\nc,\"never closed\nmore\n");
        QVERIFY(!read.isOk());
        QCOMPARE(read.message(),
                 u"อ่านแฟ้ม \"list.csv\" แผ่นงาน \"list\" ไม่ได้ (แถวที่ 3): มีเครื่องหมายคำพูด (\") เปิดไว้แต่ไม่มีตัวปิด"_s);
    }

    void refusesAFieldPastTheLastColumn() {
        // 20,000 commas make 20,001 fields in one row, more than the 16,384 columns the reader
        // accepts.
        QByteArray line(20000, ',');
        line += "x\n";
        Result<Sheet> read = readCsv(line);
        QVERIFY(!read.isOk());
        QCOMPARE(read.message(),
                 u"แผ่นงาน \"list\" ในแฟ้ม \"list.csv\" มีข้อมูลมากเกินกว่าที่อ่านได้: มีเกิน 16,384 คอลัมน์"_s);
    }
};

QTEST_GUILESS_MAIN(CsvReaderTest)
#include "test_csv_reader.moc"
