#include "framework/Base64.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace fw;

TEST(Base64, WrapsAt76WithCrLf) {
    const QByteArray data(100, 'x'); // 136 characters of Base64
    const QString enc = EncodeBase64(data);
    const QStringList lines = enc.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].size(), 76);
    EXPECT_EQ(lines[1].size(), 60);
    EXPECT_EQ(DecodeBase64(enc), data);
}

TEST(Base64, ExactMultipleHasNoTrailingBreak) {
    const QByteArray data(57, '\x01'); // exactly 76 characters
    EXPECT_FALSE(EncodeBase64(data).contains(QLatin1Char('\n')));
}

TEST(Base64, DecoderSkipsLineBreaksAndJunk) {
    EXPECT_EQ(DecodeBase64(QStringLiteral("aGVs\r\nbG8=\n")), QByteArray("hello"));
    EXPECT_EQ(DecodeBase64(QStringLiteral("aGVs bG8")), QByteArray("hello"));
    EXPECT_EQ(DecodeBase64(QString()), QByteArray());
}

TEST(Base64, BinaryRoundTrip) {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i);
    for (int line : {0, 4, 76})
        EXPECT_EQ(DecodeBase64(EncodeBase64(all, line)), all) << line;
}

// The decoder reads stored texts character by character; it must agree with Qt's on whatever it is
// given, junk, odd lengths and characters beyond Latin-1 included.
TEST(Base64, DecoderAgreesWithQt) {
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all += char(i * 7);
    const QString inputs[] = {
        EncodeBase64(all), EncodeBase64(all, 0), QStringLiteral("a"), QStringLiteral("ab"), QStringLiteral("abc"),
        QStringLiteral("abcde"), QStringLiteral("ab=cd"), QStringLiteral("=abc"), QStringLiteral("a-b_c+d/e"),
        QStringLiteral("aGVs\u00e9bG8\u20ac!x"), QStringLiteral("aG\r\nVsbG8gd29y\tbGQ"),
    };
    // Long runs of the alphabet with a stray character at every position of a run of sixteen.
    QList<QString> cases(std::begin(inputs), std::end(inputs));
    const QString line = EncodeBase64(all.repeated(3), 0);
    for (int at = 0; at < 40; ++at) {
        QString damaged = line;
        damaged[at * 7 % damaged.size()] = QChar(at % 2 ? 0x20AC : '*');
        damaged.insert(at, QChar(at % 3 ? '\n' : 0x100 + 'A'));
        cases << damaged;
    }
    for (const QString& in : cases) {
        QByteArray ascii = in.toLatin1();
        if (const qsizetype pad = ascii.indexOf('='); pad >= 0)
            ascii.truncate(pad);
        EXPECT_EQ(DecodeBase64(in), QByteArray::fromBase64(ascii)) << qPrintable(in);
    }
}
