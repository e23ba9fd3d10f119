/*
 * Checks the item cipher, both through the free function itemCipher and through an ItemCipher
 * object, and through ItemCipher::keyBytes. Known key and text pairs must give fixed hex output of
 * the same length. A message split into pieces with an empty key after the first piece must
 * encipher as the whole does. An empty key with no key stream fails and leaves the bytes alone.
 * Enciphering twice with the same key must give the bytes back.
 */
#include <QRandomGenerator>
#include <QTest>

#include "content/item_cipher.h"

using namespace Qt::StringLiterals;

namespace velloq {

class TestItemCipher : public QObject {
    Q_OBJECT

  private slots:
    // Each row pairs a key and a plaintext with the expected enciphered bytes, written as
    // uppercase hex.
    void knownVectors_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipherHex");
        QTest::newRow("Key") << u"Key"_s << QByteArray("Plaintext") << QByteArray("BBF316E8D940AF0AD3");
        QTest::newRow("Wiki") << u"Wiki"_s << QByteArray("pedia") << QByteArray("1021BF0420");
        QTest::newRow("Secret") << u"Secret"_s << QByteArray("Attack at dawn")
                                << QByteArray("45A01F645FC35B383552544B9BF5");
        // The escaped backslashes make this plaintext 12 bytes, so the expected hex has 24 digits.
        QTest::newRow("Lanterns") << u"Lanterns"_s << QByteArray("{\\rtf1\\ansi}")
                                  << QByteArray("349C127208E68C39EDA59A48");
    }
    void knownVectors() {
        QFETCH(QString, key);
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipherHex);
        // itemCipher rewrites its argument in place, so it works on a copy and plain stays for the
        // size check.
        QByteArray bytes = plain;
        QVERIFY(itemCipher(bytes, key));
        // toHex yields lowercase digits; they are raised to match the table.
        QCOMPARE(bytes.toHex().toUpper(), cipherHex);
        QCOMPARE(bytes.size(), plain.size());
    }

    // A key restarts the key stream from its first byte on the same state; an empty key continues it, so a
    // message cut in pieces enciphers as the whole message does.
    void emptyKeyContinuesTheStream_data() {
        QTest::addColumn<int>("cut");
        QTest::newRow("after 1") << 1;
        QTest::newRow("after 4") << 4;
        QTest::newRow("after 8") << 8;
    }
    void emptyKeyContinuesTheStream() {
        QFETCH(int, cut);
        const QByteArray plain("Plaintext");
        // One object keeps its key stream between the two apply calls.
        ItemCipher cipher;
        QByteArray head = plain.left(cut);
        // For cut 4 the pieces are "Plai" and "ntext".
        QByteArray tail = plain.mid(cut);
        QVERIFY(cipher.apply(head, u"Key"_s));
        QVERIFY(cipher.apply(tail, QString()));
        // The joined pieces must equal the hex of the "Key" row for the whole word.
        QCOMPARE((head + tail).toHex().toUpper(), QByteArray("BBF316E8D940AF0AD3"));

        QByteArray again = plain;
        QVERIFY(cipher.apply(again, u"Key"_s));  // a key starts afresh, whatever came before
        QCOMPARE(again.toHex().toUpper(), QByteArray("BBF316E8D940AF0AD3"));
    }

    // A fresh object has no stream for an empty key to continue, so apply returns false and the
    // free function is checked the same way.
    void emptyKeyWithoutStreamLeavesBytes() {
        ItemCipher cipher;
        QVERIFY(!cipher.hasKeyStream());
        QByteArray bytes("unchanged");
        QVERIFY(!cipher.apply(bytes, QString()));
        QCOMPARE(bytes, QByteArray("unchanged"));
        QVERIFY(!itemCipher(bytes, QString()));
        QCOMPARE(bytes, QByteArray("unchanged"));
    }

    void encipheringTwiceGivesTheBytesBack_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("size");
        // Zero bytes with a key must still report success and round-trip to an empty array.
        QTest::newRow("empty array") << u"Lanterns"_s << 0;
        QTest::newRow("one byte") << u"Lanterns"_s << 1;
        QTest::newRow("2 KB item") << u"Lanterns"_s << 2048;
        QTest::newRow("long key") << QString(300, u'k') << 5000;
        QTest::newRow("Thai key") << u"ข้อสอบ"_s << 777;
    }
    void encipheringTwiceGivesTheBytesBack() {
        QFETCH(QString, key);
        QFETCH(int, size);
        QByteArray original(size, Qt::Uninitialized);
        // The seed is size + 7, so each row's random content is the same on every run.
        QRandomGenerator generator(static_cast<quint32>(size) + 7);
        for (char& c : original) c = static_cast<char>(generator.bounded(256));
        QByteArray bytes = original;
        QVERIFY(itemCipher(bytes, key));
        // The bytes are required to differ only above 16 bytes; the short rows check the round
        // trip alone.
        if (size > 16) QVERIFY(bytes != original);
        QVERIFY(itemCipher(bytes, key));
        QCOMPARE(bytes, original);
    }

    void keyBytes_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << u"Lanterns"_s << QByteArray("Lanterns");
        // Rows expect Thai characters in code page 874, é as one Latin-1 byte, and a character in
        // neither as '?'.
        QTest::newRow("thai in code page 874") << u"กฮ๛"_s << QByteArray("\xA1\xCE\xFB");
        QTest::newRow("latin-1") << u"é"_s << QByteArray("\xE9");
        QTest::newRow("other") << u"€x"_s << QByteArray("?x");
    }
    void keyBytes() {
        QFETCH(QString, key);
        QFETCH(QByteArray, bytes);
        QCOMPARE(ItemCipher::keyBytes(key), bytes);
    }
};

}  // namespace velloq

QTEST_GUILESS_MAIN(velloq::TestItemCipher)
#include "tst_item_cipher.moc"
