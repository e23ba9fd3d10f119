// Little-endian numbers as binary file formats store them, read and written by the one byte-order helper.

#include <QByteArray>
#include <QTest>
#include <vector>

#include "platform/byte_order.h"

using namespace velloq;

class TestByteOrder : public QObject {
    Q_OBJECT

  private slots:
    // Little-endian means the first byte is the low one, so the bytes 34 12 read as 0x1234. The
    // helpers accept either a pointer or a container with an offset.
    void reads() {
        const QByteArray bytes = QByteArray::fromHex("3412fe7856341280000000000000f03f");
        QCOMPARE(le::u16(bytes.constData()), quint16(0x1234));
        QCOMPARE(le::s16(bytes, 2), qint16(0x78fe));
        QCOMPARE(le::u16(bytes, 2), quint16(0x78fe));
        QCOMPARE(le::u32(bytes, 4), quint32(0x80123456));
        // The same four bytes as the line above, read as signed: the top bit is set, so the value
        // is 0x80123456 − 2^32 = −2146290602.
        QCOMPARE(le::s32(bytes, 4), qint32(-2146290602));
        QCOMPARE(le::f64(bytes, 8), 1.0);
        const std::vector<unsigned char> vector{0xff, 0xff, 0x00, 0x80};
        QCOMPARE(le::s16(vector, 0), qint16(-1));
        // The bytes 00 80 read as signed 16 bits give the lowest value, −32768.
        QCOMPARE(le::s16(vector, 2), qint16(-32768));
        QCOMPARE(le::u32(vector.data()), quint32(0x8000ffff));
    }

    // append16 and append32 grow the array, while put16, put32 and put64 write into room that must
    // already exist; hence 14 zero bytes, 2 + 4 + 8.
    void writesWhatItReads() {
        QByteArray out;
        le::append16(out, 0xfeff);
        le::append32(out, 0x01020304);
        QCOMPARE(out, QByteArray::fromHex("fffe04030201"));
        QByteArray fixed(14, '\0');
        le::put16(fixed.data(), 0xbeef);
        le::put32(fixed.data() + 2, 0xdeadbeef);
        le::put64(fixed.data() + 6, 0x0102030405060708ULL);
        QCOMPARE(fixed, QByteArray::fromHex("efbeefbeadde0807060504030201"));
        // u64 reads back the value that put64 wrote, byte for byte.
        QCOMPARE(le::u64(fixed.constData() + 6), quint64(0x0102030405060708ULL));
    }
};

QTEST_APPLESS_MAIN(TestByteOrder)
#include "tst_byte_order.moc"
