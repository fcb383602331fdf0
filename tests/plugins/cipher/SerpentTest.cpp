/*
 * Checks how Serpent treats its constructor arguments and its running state: key length, key type,
 * mode, IV and leftover input. Expected values come from the class itself, so most tests compare
 * two configurations that must agree or must differ, and no fixed ciphertext appears. A shared
 * helper enciphers through a copy of a configured object, while tests about state carried between
 * calls drive one object directly.
 */
#include "plugins/cipher/Serpent.h"
#include "tests/plugins/cipher/CipherTestData.h"

#include "CipherSettings.h"

#include <gtest/gtest.h>

namespace {

constexpr int kECB = 1;
constexpr int kCBC = 2;

// Works on a copy because enciphering changes the object, so the same prototype could be used
// again. The result joins both calls, so it also covers whatever is held back until the end.
QByteArray encrypted(const Serpent& prototype, const QByteArray& data) {
    Serpent cipher = prototype;
    QByteArray out = cipher.Encrypt(data);
    return out + cipher.FinishEncrypt();
}

TEST(SerpentKey, EmptyKeyIsTheDefaultKeyText) {
    const QByteArray data = TestBytes(48, 1);
    const QByteArray expected = encrypted(Serpent(QByteArray(ARDVELS_SERPENT_DEFAULT_KEY), 0, kECB), data);
    EXPECT_EQ(encrypted(Serpent(QByteArray(), 0, kECB), data), expected);
    EXPECT_EQ(encrypted(Serpent(QByteArray(""), 0, kECB), data), expected);
    EXPECT_EQ(encrypted(Serpent(), data), expected) << "the default construction";
    EXPECT_EQ(QByteArray(ARDVELS_SERPENT_DEFAULT_KEY).size(), 16);
}

TEST(SerpentKey, OnlyTheFirst32BytesCount) {
    const QByteArray data = TestBytes(32, 2);
    const QByteArray key = TestBytes(40, 3);
    const QByteArray expected = encrypted(Serpent(key.left(32), 0, kECB), data);
    EXPECT_EQ(encrypted(Serpent(key, 0, kECB), data), expected);
    // Swapping the tail for other bytes gives a second check that nothing past byte 32 reaches the
    // key schedule.
    EXPECT_EQ(encrypted(Serpent(key.left(32) + TestBytes(8, 4), 0, kECB), data), expected);
}

TEST(SerpentKey, LeadingZeroBytesStillCount) {
    // Read as a number the keys are equal; the extension bit sits above each key's own length.
    const QByteArray data = TestBytes(16, 5);
    // The explicit lengths matter: without them the second literal would end at its leading zero
    // byte. With the extension bit the two keys become 0x101 and 0x10001.
    EXPECT_NE(encrypted(Serpent(QByteArray("\x01", 1), 0, kECB), data),
              encrypted(Serpent(QByteArray("\x00\x01", 2), 0, kECB), data));
}

TEST(SerpentKey, KeyTypeDoesNotLimitTheDirections) {
    const QByteArray key = TestBytes(24, 6);
    const QByteArray data = TestBytes(64, 7);
    const QByteArray expected = encrypted(Serpent(key, 2, kECB), data);
    for (int keyType : {-1, 0, 1, 2, 7}) {
        Serpent cipher(key, keyType, kECB);
        EXPECT_EQ(cipher.Encrypt(data), expected) << "keyType " << keyType;
        // One object can serve both directions here because ECB carries nothing from block to
        // block; CBC would not allow it.
        EXPECT_EQ(cipher.Decrypt(expected), data) << "keyType " << keyType;
    }
}

TEST(SerpentMode, EveryModeButCbcIsEcb) {
    const QByteArray key = TestBytes(16, 8);
    const QByteArray block = TestBytes(16, 9);
    const QByteArray twice = block + block;
    const QByteArray ecb = encrypted(Serpent(key, 0, kECB), twice);
    EXPECT_EQ(ecb.left(16), ecb.mid(16)) << "ECB enciphers equal blocks alike";
    // An IV is passed on purpose: matching the ECB result shows that these modes ignore it.
    for (int mode : {0, 3, -1, 100})
        EXPECT_EQ(encrypted(Serpent(key, 0, mode, TestBytes(16, 10)), twice), ecb) << "mode " << mode;

    const QByteArray cbc = encrypted(Serpent(key, 0, kCBC, TestBytes(16, 10)), twice);
    EXPECT_NE(cbc.left(16), cbc.mid(16));
}

TEST(SerpentMode, CbcWithoutAFullIvStartsFromZero) {
    const QByteArray key = TestBytes(32, 11);
    const QByteArray data = TestBytes(48, 12);
    const QByteArray zero = encrypted(Serpent(key, 0, kCBC, QByteArray(16, '\0')), data);
    EXPECT_EQ(encrypted(Serpent(key, 0, kCBC), data), zero);
    // A short IV is dropped whole, not padded with zeros: 15 bytes must give the same result as
    // none.
    for (int size : {0, 1, 8, 15})
        EXPECT_EQ(encrypted(Serpent(key, 0, kCBC, TestBytes(size, 13)), data), zero) << size << "-byte IV";

    const QByteArray iv = TestBytes(20, 14);
    EXPECT_EQ(encrypted(Serpent(key, 0, kCBC, iv), data), encrypted(Serpent(key, 0, kCBC, iv.left(16)), data));
    // Guards against an overlong IV being dropped like a short one, which the comparison above
    // could not reveal.
    EXPECT_NE(encrypted(Serpent(key, 0, kCBC, iv), data), zero);
}

TEST(SerpentMode, CbcIvLinesUpWithTheFirstBlock) {
    // Enciphering P under IV is enciphering P xor IV under a zero IV, byte for byte.
    const QByteArray key = TestBytes(16, 15);
    const QByteArray iv = TestBytes(16, 16);
    const QByteArray plain = TestBytes(16, 17);
    QByteArray mixed = plain;
    for (int i = 0; i < 16; ++i)
        mixed[i] = char(plain[i] ^ iv[i]);
    EXPECT_EQ(encrypted(Serpent(key, 0, kCBC, iv), plain), encrypted(Serpent(key, 0, kECB), mixed));
}

TEST(SerpentMode, CbcHasOneChainingValueForBothDirections) {
    const QByteArray key = TestBytes(16, 18);
    const QByteArray iv = TestBytes(16, 19);
    const QByteArray plain = TestBytes(16, 20);
    Serpent cipher(key, 2, kCBC, iv);
    const QByteArray c = cipher.Encrypt(plain);
    // The chaining value is now c, not the IV.
    QByteArray expected = plain;
    // Decrypt first undoes the block cipher, giving plain ^ iv, and then applies the current
    // chaining value, which is c.
    for (int i = 0; i < 16; ++i)
        expected[i] = char(plain[i] ^ iv[i] ^ c[i]);
    EXPECT_EQ(cipher.Decrypt(c), expected);
}

TEST(SerpentObject, AssigningANewObjectStartsAfresh) {
    const QByteArray data = TestBytes(16, 21);
    Serpent cipher(TestBytes(16, 22), 2, kECB);
    // Five bytes do not fill a 16-byte block, so the old object has a partial block pending that
    // the assignment must discard.
    cipher.Encrypt(TestBytes(5, 23));
    cipher = Serpent(TestBytes(16, 24), 2, kECB);
    EXPECT_TRUE(cipher.FinishEncrypt().isEmpty());
    EXPECT_EQ(cipher.Encrypt(data), encrypted(Serpent(TestBytes(16, 24), 0, kECB), data));
}

TEST(SerpentObject, PaddingBlockSizeIs16) {
    EXPECT_EQ(Serpent().PaddingBlockSize(), 16);
}

} // namespace
