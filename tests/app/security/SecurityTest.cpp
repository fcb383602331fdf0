#include "app/security/Security.h"
#include "framework/Base64.h"
#include "framework/Text.h"
#include "framework/plugin/PluginEntryTable.h"
#include "plugins/cipher/Serpent.h"

#include <gtest/gtest.h>

namespace {

QString appDir() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    return dir.isEmpty() ? QStringLiteral(ARDVELS_TEST_APP_DIR) : dir;
}

// The ciphers reach Serpent through the program's table, bound from the real cipher library.
class CipherLibrary : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_TRUE(m_host.Load(appDir(), QStringLiteral("Cryptel"))) << m_host.LoadError("Cryptel").toStdString();
        fw::PluginEntries().Bind(m_host);
        ASSERT_TRUE(fw::PluginEntries().Member(fw::PluginEntry::SerpentEncrypt));
    }

private:
    fw::PluginHost m_host;
};
const auto* const cipherLibrary = ::testing::AddGlobalTestEnvironment(new CipherLibrary);

QString store(const QString& text) {
    return fw::EncodeBase64(Security::EncryptField(text), 76);
}
QString read(const QString& column) {
    return fw::Trim(QString::fromUtf8(Security::DecryptField(fw::DecodeBase64(column))));
}

const QString kId32 = QStringLiteral("PRJ-2026-0001-AUDIT-BRANCH-WEST7"); // 32 bytes

class FieldCipher : public ::testing::Test {
protected:
    void SetUp() override { Security::progKey = Security::ProgKeyFor(QStringLiteral("P1")); }
    void TearDown() override { Security::progKey.clear(); }
};

TEST_F(FieldCipher, KeyIsTheIdTheConstantAndTheIdAgain) {
    const QByteArray key = fw::DecodeBase64(Security::ProgKeyFor(QStringLiteral("P1")));
    ASSERT_EQ(key.size(), 2 + 28 + 2); // a 2-byte ID fills the 32 key bytes exactly
    EXPECT_TRUE(key.startsWith("P1"));
    EXPECT_TRUE(key.endsWith("P1"));

    const QString longKey = Security::ProgKeyFor(QString(60, QLatin1Char('x')));
    for (const QString& line : longKey.split(QStringLiteral("\r\n")))
        EXPECT_LE(line.size(), 76);
    EXPECT_EQ(fw::DecodeBase64(longKey).size(), 60 + 28 + 60);
}

// The text form and the bytes form of a deciphered field agree, a tail that is not padding (a
// damaged or foreign field) and white space at either end of the text included; and a kept key
// follows progKey from project to project.
TEST_F(FieldCipher, TextAndBytesOfADecipheredFieldAgree) {
    QList<QByteArray> stored;
    for (const QString& text : {QString(), QStringLiteral("a"), QStringLiteral("  \u00a0Cash count\t\r\n"),
                                QStringLiteral("\u20ac exactly sixteen"), QString(40, QLatin1Char('x'))})
        stored << Security::EncryptField(text);
    QByteArray damaged = stored.last();
    damaged[damaged.size() - 1] = 'z';
    stored << damaged << QByteArray("short tail") << QByteArray(16, 'q');
    for (const QByteArray& s : stored)
        EXPECT_EQ(Security::DecryptFieldText(s), fw::Trim(QString::fromUtf8(Security::DecryptField(s))))
            << s.toHex().toStdString();

    const QByteArray forP1 = Security::EncryptField(QStringLiteral("Inventory"));
    Security::progKey = Security::ProgKeyFor(QStringLiteral("P2"));
    EXPECT_NE(Security::EncryptField(QStringLiteral("Inventory")), forP1);
    EXPECT_NE(Security::DecryptFieldText(forP1), QStringLiteral("Inventory"));
    Security::progKey = Security::ProgKeyFor(QStringLiteral("P1"));
    EXPECT_EQ(Security::DecryptFieldText(forP1), QStringLiteral("Inventory"));
}

TEST_F(FieldCipher, AnIdOf32BytesIsTheWholeKey) {
    ASSERT_EQ(kId32.toUtf8().size(), 32);
    Security::progKey = Security::ProgKeyFor(kId32);
    const QByteArray withConstant = Security::EncryptField(QStringLiteral("Cash count"));
    Security::progKey = fw::EncodeBase64(kId32.toUtf8(), 76); // the ID alone, no key constant
    EXPECT_EQ(Security::EncryptField(QStringLiteral("Cash count")), withConstant);

    // The same as Serpent under the ID, in ECB, over the text and 16 blanks.
    Serpent direct(kId32.toUtf8(), 0, 1);
    const QByteArray blocks = direct.Encrypt(QByteArray("Cash count") + QByteArray(16, ' '));
    EXPECT_EQ(withConstant, blocks + direct.FinishEncrypt());
}

// Stored columns of a project whose ID has 32 bytes, so they do not depend on the installation's key
// constant. They pin the whole stored form that every existing database holds: the UTF-8 text and 16
// padding blanks, whole blocks enciphered with Serpent in ECB under the ID as key, the last n mod 16
// blanks left as they are ("ICAgICAg" ends the 21 bytes of "Audit"), Base64 in 76-character lines.
// An empty text is one enciphered block of blanks, 24 Base64 characters.
TEST_F(FieldCipher, StoredFormOfA32ByteProjectIdIsFixed) {
    Security::progKey = Security::ProgKeyFor(kId32);
    EXPECT_EQ(store(QString()), QStringLiteral("CC9CWQvkCIHK/fgTw9wRvg=="));
    EXPECT_EQ(store(QStringLiteral("Audit")), QStringLiteral("AR3fbwh1wkaZaWQbGr4zHSAgICAg"));
    EXPECT_EQ(read(QStringLiteral("AR3fbwh1wkaZaWQbGr4zHSAgICAg")), QStringLiteral("Audit"));
}

TEST_F(FieldCipher, CiphertextIsTheTextAndSixteenBlanksLong) {
    struct Case {
        QString text;
        int bytes;
    };
    const Case cases[] = {
        {QString(), 16},
        {QStringLiteral("Audit"), 21},
        {QStringLiteral("Sixteen bytes!!!"), 32},
        {QStringLiteral("Prüfung"), 24}, // 8 UTF-8 bytes
    };
    for (const Case& c : cases) {
        const QByteArray cipher = Security::EncryptField(c.text);
        EXPECT_EQ(cipher.size(), c.bytes) << c.text.toStdString();
        // The unenciphered tail is padding only.
        EXPECT_EQ(cipher.right(c.bytes % 16), QByteArray(c.bytes % 16, ' '));
        EXPECT_EQ(read(fw::EncodeBase64(cipher, 76)), c.text);
    }
    EXPECT_EQ(store(QString()).size(), 24); // an empty text is stored as a non-empty value
}

TEST_F(FieldCipher, ReadingTrimsBlanksAtEitherEndOnly) {
    struct Case {
        QString written;
        QString read;
    };
    const Case cases[] = {
        {QStringLiteral("  Planning"), QStringLiteral("Planning")},
        {QStringLiteral("Review   "), QStringLiteral("Review")},
        {QStringLiteral("\t Fieldwork \r\n"), QStringLiteral("Fieldwork")},
        {QStringLiteral("Two  inner  blanks"), QStringLiteral("Two  inner  blanks")},
        {QStringLiteral("   "), QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(store(c.written)), c.read) << c.written.toStdString();
}

TEST_F(FieldCipher, AnotherProjectsKeyReadsUnrelatedBytes) {
    const QString column = store(QStringLiteral("Inventory observation"));
    Security::progKey = Security::ProgKeyFor(QStringLiteral("P2"));
    const QByteArray wrong = Security::DecryptField(fw::DecodeBase64(column));
    EXPECT_EQ(wrong.size(), QByteArray("Inventory observation").size() + 16);
    EXPECT_NE(read(column), QStringLiteral("Inventory observation"));
}

TEST(PasswordCipher, TheRightPasswordReadsItsVerifierBack) {
    for (const QString& password :
         {QStringLiteral("secret"), QStringLiteral("pässwörd"), QString(40, QLatin1Char('k'))}) {
        const QByteArray verifier = Security::EncryptPW(password);
        EXPECT_EQ(Security::DecryptPW(password, verifier), password);
        const QString typed = password + QLatin1Char('!'); // beyond 32 bytes it keys the same cipher
        EXPECT_NE(Security::DecryptPW(typed, verifier), typed);
        const QByteArray stored = fw::DecodeBase64(fw::EncodeBase64(verifier, 76));
        EXPECT_EQ(Security::DecryptPW(password, stored), password);
    }
    const QByteArray verifier = Security::EncryptPW(QStringLiteral("secret"));
    EXPECT_NE(Security::DecryptPW(QStringLiteral("Secret"), verifier), QStringLiteral("secret"));
    EXPECT_NE(Security::DecryptPW(QStringLiteral("secret"), verifier), QStringLiteral("Secret"));
}

TEST(PasswordCipher, VerifierIsThePasswordAndFifteenBytesLong) {
    const QByteArray empty = Security::EncryptPW(QString());
    ASSERT_EQ(empty.size(), 15); // the suffix alone, shorter than a block: left as it is
    EXPECT_EQ(Security::EncryptPW(QStringLiteral("a")).size(), 16);
    const QByteArray two = Security::EncryptPW(QStringLiteral("ab"));
    ASSERT_EQ(two.size(), 17);
    EXPECT_EQ(two[16], empty[14]); // the suffix's last character, unenciphered
    EXPECT_EQ(Security::EncryptPW(QString(17, QLatin1Char('p'))).size(), 32);
}

TEST(PasswordCipher, OnlyAnEmptyPasswordMatchesAnEmptyVerifier) {
    const QByteArray empty = Security::EncryptPW(QString());
    EXPECT_EQ(Security::DecryptPW(QStringLiteral("anything"), empty), QString());
    EXPECT_EQ(Security::DecryptPW(QString(), empty), QString());
    EXPECT_EQ(Security::DecryptPW(QStringLiteral("secret"), QByteArray("short")), QString());
}

} // namespace
