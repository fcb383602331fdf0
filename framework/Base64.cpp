#include "Base64.h"

#include <array>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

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

namespace {

constexpr std::array<signed char, 128> kValues = [] {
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

// The alphabet's values shifted into place for each of a group's four characters; anything else
// sets the top bit, which the group's OR then shows.
constexpr quint32 kBad = 0x80000000u;
constexpr std::array<std::array<quint32, 128>, 4> kShifted = [] {
    std::array<std::array<quint32, 128>, 4> t{};
    for (int k = 0; k < 4; ++k)
        for (size_t c = 0; c < 128; ++c)
            t[size_t(k)][c] = kValues[c] < 0 ? kBad : quint32(kValues[c]) << (18 - 6 * k);
    return t;
}();

// Four characters' 24 bits, or kBad when one of them is not in the alphabet.
inline quint32 group(const char16_t* in) {
    const char16_t c0 = in[0], c1 = in[1], c2 = in[2], c3 = in[3];
    if ((c0 | c1 | c2 | c3) >= 128)
        return kBad;
    return kShifted[0][c0] | kShifted[1][c1] | kShifted[2][c2] | kShifted[3][c3];
}

#if defined(__x86_64__) || defined(__i386__)
#define ARDVELS_BASE64_SSSE3 1

// Sixteen characters at once into twelve bytes (sixteen are stored: the buffer has the room), or
// false, leaving nothing decoded, when one of them is not in the alphabet. Characters past Latin-1
// saturate to 0xFF or 0x00 in the narrowing, and neither is in it.
__attribute__((target("ssse3"))) bool decode16(const char16_t* in, char* out) {
    const __m128i chars = _mm_packus_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in)),
                                           _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 8)));
    const __m128i nibble = _mm_set1_epi8(0x0F);
    const __m128i hi = _mm_and_si128(_mm_srli_epi32(chars, 4), nibble);
    const __m128i lo = _mm_and_si128(chars, nibble);
    // A character is in the alphabet when the classes of its two nibbles share no bit.
    const __m128i loClass = _mm_setr_epi8(0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A,
                                          0x1B, 0x1B, 0x1B, 0x1A);
    const __m128i hiClass = _mm_setr_epi8(0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10,
                                          0x10, 0x10, 0x10, 0x10);
    const __m128i clash = _mm_and_si128(_mm_shuffle_epi8(loClass, lo), _mm_shuffle_epi8(hiClass, hi));
    if (_mm_movemask_epi8(_mm_cmpgt_epi8(clash, _mm_setzero_si128())))
        return false;
    // What each range adds to reach its value; '/' shares its high nibble with '+' and takes the row before.
    const __m128i shift = _mm_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m128i slash = _mm_cmpeq_epi8(chars, _mm_set1_epi8('/'));
    const __m128i values = _mm_add_epi8(chars, _mm_shuffle_epi8(shift, _mm_add_epi8(slash, hi)));
    // Four 6-bit values into 24 bits per 32-bit lane, then the lanes' three bytes in order.
    const __m128i pairs = _mm_maddubs_epi16(values, _mm_set1_epi32(0x01400140));
    const __m128i lanes = _mm_madd_epi16(pairs, _mm_set1_epi32(0x00011000));
    const __m128i bytes =
        _mm_shuffle_epi8(lanes, _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
    return true;
}

bool haveSsse3() {
    static const bool have = __builtin_cpu_supports("ssse3");
    return have;
}
#endif

} // namespace

void DecodeBase64Into(const QString& text, QByteArray& out) {
    // Every stored text passes through here, so the characters are read where they are, without a
    // Latin-1 copy first. Anything outside the alphabet is skipped and leftover bits are dropped,
    // as Qt's decoder does.
    const char16_t* in = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype n = text.size();
    // Resizing keeps the buffer's room, so a buffer used again allocates nothing. Four bytes more
    // than the text can give let every group be stored as a whole word.
    out.resize(n * 3 / 4 + 4);
#ifdef ARDVELS_BASE64_SSSE3
    const bool wide = haveSsse3();
#endif
    char* o = out.data();
    const auto put = [](char* at, quint32 bits) {
        const unsigned char bytes[4] = {uchar(bits >> 16), uchar(bits >> 8), uchar(bits), 0};
        std::memcpy(at, bytes, 4);
    };
    quint32 bits = 0;
    int count = 0;
    qsizetype i = 0;
    while (i < n) {
        // Whole groups of four go at once, and so do the line breaks between them.
        while (count == 0 && i + 4 <= n) {
#ifdef ARDVELS_BASE64_SSSE3
            if (wide && i + 16 <= n && decode16(in + i, o)) {
                o += 12;
                i += 16;
                continue;
            }
#endif
            const quint32 g = group(in + i);
            if (!(g & kBad)) {
                put(o, g);
                o += 3;
                i += 4;
            } else if (in[i] == u'\r' && in[i + 1] == u'\n') {
                i += 2;
            } else {
                break;
            }
        }
        if (i >= n || in[i] == u'=')
            break;
        const char16_t c = in[i++];
        if (const int d = c < 128 ? kValues[c] : -1; d >= 0) {
            bits = (bits << 6) | quint32(d);
            if (++count == 4) {
                put(o, bits);
                o += 3;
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
