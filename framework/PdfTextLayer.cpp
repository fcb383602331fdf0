#include "framework/PdfTextLayer.h"

#include <QByteArrayView>
#include <QFile>

namespace fw {
namespace {

int hexDigit(uchar c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// A target of the map, the four hex digits of one character: rewritten in place as the character that
// was printed with the glyph, when the one it names was not.
void mendTarget(uchar* digits, const QHash<char16_t, char16_t>& readings) {
    char16_t unit = 0;
    for (int i = 0; i < 4; ++i) {
        const int d = hexDigit(digits[i]);
        if (d < 0)
            return;
        unit = char16_t(unit << 4 | d);
    }
    const auto it = readings.constFind(unit);
    if (it == readings.cend())
        return;
    const char16_t mended = *it;
    for (int i = 0; i < 4; ++i)
        digits[i] = uchar("0123456789ABCDEF"[(mended >> (12 - 4 * i)) & 0xF]);
}

// One "beginbfchar" or "beginbfrange" section of a ToUnicode map, [at, end). A range maps either to a
// list of targets, one a glyph, or to a first target that the following glyphs count on from: only a
// range of one glyph may have its target changed.
void mendSection(uchar* at, uchar* end, bool ranges, const QHash<char16_t, char16_t>& readings) {
    int field = 0; // of the entry: 0 first glyph, 1 last glyph (ranges), then the target
    bool inList = false, single = false;
    uchar* first = nullptr;
    for (uchar* p = at; p < end; ++p) {
        if (*p == '[') {
            inList = true;
        } else if (*p == ']') {
            inList = false;
            field = 0;
        } else if (*p == '<') {
            uchar* close = p + 1;
            while (close < end && *close != '>')
                ++close;
            if (close >= end)
                return;
            const qsizetype length = close - p - 1;
            const int targetField = ranges ? 2 : 1;
            if (inList) {
                if (length == 4)
                    mendTarget(p + 1, readings);
            } else if (field == 0) {
                first = p + 1;
                field = 1;
                single = !ranges;
            } else if (field == 1 && ranges) {
                single = close - p - 1 == 4 && first && QByteArrayView(first, 4) == QByteArrayView(p + 1, 4);
                field = 2;
            } else if (field == targetField) {
                if (single && length == 4)
                    mendTarget(p + 1, readings);
                field = 0;
            }
            p = close;
        }
    }
}

} // namespace

QString MendPdfTextLayer(const QString& pdf, const QHash<char16_t, char16_t>& readings) {
    QFile file(pdf);
    if (!file.open(QIODevice::ReadWrite))
        return file.errorString();
    if (file.size() == 0)
        return QString();
    uchar* data = file.map(0, file.size());
    if (!data)
        return file.errorString();
    const QByteArrayView whole(data, file.size());
    const struct {
        const char* begin;
        const char* end;
        bool ranges;
    } kinds[] = {{"beginbfchar", "endbfchar", false}, {"beginbfrange", "endbfrange", true}};
    for (const auto& kind : kinds) {
        for (qsizetype from = whole.indexOf(kind.begin); from >= 0; from = whole.indexOf(kind.begin, from)) {
            const qsizetype to = whole.indexOf(kind.end, from);
            if (to < 0)
                break;
            mendSection(data + from, data + to, kind.ranges, readings);
            from = to;
        }
    }
    file.unmap(data);
    file.close();
    return file.error() == QFileDevice::NoError ? QString() : file.errorString();
}

} // namespace fw
