#include "Base64.h"

#include <array>

namespace fw {

QString EncodeBase64(const QByteArray& data, int lineLength) {
    const QByteArray flat = data.toBase64();
    if (lineLength <= 0 || flat.size() <= lineLength)
        return QString::fromLatin1(flat);
    QByteArray out;
    out.reserve(flat.size() + (flat.size() / lineLength) * 2);
    for (qsizetype i = 0; i < flat.size(); i += lineLength) {
        if (i > 0)
            out += "\r\n";
        out += flat.mid(i, lineLength);
    }
    return QString::fromLatin1(out);
}

void DecodeBase64Into(const QString& text, QByteArray& out) {
    // Every stored text passes through here, so the characters are read where they are, without a
    // Latin-1 copy first. Anything outside the alphabet is skipped and leftover bits are dropped,
    // as Qt's decoder does.
    static constexpr auto kValues = [] {
        std::array<signed char, 128> v{};
        v.fill(-1);
        for (int i = 0; i < 26; ++i) {
            v[size_t('A' + i)] = char(i);
            v[size_t('a' + i)] = char(26 + i);
        }
        for (int i = 0; i < 10; ++i)
            v[size_t('0' + i)] = char(52 + i);
        v[size_t('+')] = 62;
        v[size_t('/')] = 63;
        return v;
    }();
    const QChar* in = text.constData();
    const qsizetype n = text.size();
    // Resizing keeps the buffer's room, so a buffer used again allocates nothing.
    out.resize(n * 3 / 4 + 3);
    char* o = out.data();
    auto value = [&in](qsizetype i) {
        const char16_t c = in[i].unicode();
        return c < 128 ? int(kValues[c]) : -1;
    };
    // The alphabet's values shifted into place for each of a group's four characters; anything
    // else sets the top bit, which the group's OR then shows.
    static const auto kShifted = [] {
        std::array<std::array<quint32, 128>, 4> t{};
        for (int k = 0; k < 4; ++k)
            for (size_t c = 0; c < 128; ++c)
                t[size_t(k)][c] = kValues[c] < 0 ? 0x80000000u : quint32(kValues[c]) << (18 - 6 * k);
        return t;
    }();
    quint32 bits = 0;
    int count = 0;
    qsizetype i = 0;
    while (i < n) {
        // Whole groups of four between the line breaks go at once.
        while (count == 0 && i + 4 <= n) {
            const char16_t c0 = in[i].unicode(), c1 = in[i + 1].unicode(), c2 = in[i + 2].unicode(),
                           c3 = in[i + 3].unicode();
            if ((c0 | c1 | c2 | c3) >= 128)
                break;
            const quint32 group = kShifted[0][c0] | kShifted[1][c1] | kShifted[2][c2] | kShifted[3][c3];
            if (group & 0x80000000u)
                break;
            *o++ = char(group >> 16);
            *o++ = char(group >> 8);
            *o++ = char(group);
            i += 4;
        }
        if (i >= n)
            break;
        if (in[i] == QLatin1Char('='))
            break;
        if (const int d = value(i++); d >= 0) {
            bits = (bits << 6) | quint32(d);
            if (++count == 4) {
                *o++ = char(bits >> 16);
                *o++ = char(bits >> 8);
                *o++ = char(bits);
                bits = 0;
                count = 0;
            }
        }
    }
    if (count >= 2)
        *o++ = char(bits >> (count == 2 ? 4 : 10));
    if (count == 3)
        *o++ = char(bits >> 2);
    out.truncate(o - out.constData());
}

QByteArray DecodeBase64(const QString& text) {
    QByteArray out;
    DecodeBase64Into(text, out);
    return out;
}

} // namespace fw
