// Thai code page 874: bytes to characters and back.

#include <QTest>

#include "platform/thai_code_page.h"

using namespace Qt::StringLiterals;
using namespace velloq;

class TestThaiCodePage : public QObject {
    Q_OBJECT

  private slots:
    void bytes_data();
    void bytes();
    void everyCharacterHasItsByteBack();
    void charactersOutsideTheCodePage();
    void decodeText();
    void encodeText();
};

void TestThaiCodePage::bytes_data() {
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("character");
    QTest::newRow("ASCII") << 0x41 << 0x41;
    QTest::newRow("euro") << 0x80 << 0x20AC;
    QTest::newRow("undefined 0x81") << 0x81 << 0xFFFD;
    QTest::newRow("ellipsis") << 0x85 << 0x2026;
    QTest::newRow("left quote") << 0x93 << 0x201C;
    QTest::newRow("em dash") << 0x97 << 0x2014;
    QTest::newRow("undefined 0x98") << 0x98 << 0xFFFD;
    QTest::newRow("no-break space") << 0xA0 << 0x00A0;
    QTest::newRow("ko kai") << 0xA1 << 0x0E01;
    QTest::newRow("phinthu") << 0xDA << 0x0E3A;
    QTest::newRow("gap 0xDB") << 0xDB << 0xFFFD;
    QTest::newRow("gap 0xDE") << 0xDE << 0xFFFD;
    QTest::newRow("baht sign") << 0xDF << 0x0E3F;
    QTest::newRow("Thai digit nine") << 0xF9 << 0x0E59;
    QTest::newRow("khomut") << 0xFB << 0x0E5B;
    QTest::newRow("undefined 0xFC") << 0xFC << 0xFFFD;
    QTest::newRow("undefined 0xFF") << 0xFF << 0xFFFD;
}

void TestThaiCodePage::bytes() {
    QFETCH(int, byte);
    QFETCH(int, character);
    QCOMPARE(int(cp874ToUnicode(static_cast<unsigned char>(byte))), character);
    if (character != 0xFFFD) QCOMPARE(unicodeToCp874(static_cast<char32_t>(character)), byte);
}

void TestThaiCodePage::everyCharacterHasItsByteBack() {
    int defined = 0;
    for (int b = 0; b < 256; ++b) {
        const char16_t c = cp874ToUnicode(static_cast<unsigned char>(b));
        if (c == 0xFFFD) continue;
        ++defined;
        QCOMPARE(unicodeToCp874(c), b);
    }
    QCOMPARE(defined, 128 + 10 + 87);  // ASCII, the Windows additions, the Thai letters, vowels, marks and digits
}

void TestThaiCodePage::charactersOutsideTheCodePage() {
    for (const char32_t c : {char32_t(0x0E00), char32_t(0x0E3B), char32_t(0x0E5C), char32_t(0x03C0),
                             char32_t(0x00E9), char32_t(0x1F600)}) {
        QCOMPARE(unicodeToCp874(c), -1);
    }
}

void TestThaiCodePage::decodeText() {
    QCOMPARE(decodeCp874(QByteArrayView("\xa1\xd2\xc3 \x93x\x94 \xdb")), u"การ “x” \uFFFD"_s);
    QCOMPARE(decodeCp874(QByteArrayView()), QString());
}

void TestThaiCodePage::encodeText() {
    QCOMPARE(encodeCp874(u"การ “x” 1"_s), QByteArray("\xa1\xd2\xc3 \x93x\x94 1"));
    // A character the code page lacks (an emoji outside the BMP counts once) becomes "?".
    QCOMPARE(encodeCp874(u"ก\U0001F600é"_s), QByteArray("\xa1??"));
    QCOMPARE(decodeCp874(encodeCp874(u"ข้อ7.ไม่ถูกต้อง"_s)), u"ข้อ7.ไม่ถูกต้อง"_s);
}

QTEST_APPLESS_MAIN(TestThaiCodePage)
#include "tst_thai_code_page.moc"
