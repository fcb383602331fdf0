#include "framework/PdfTextLayer.h"

#include <QByteArrayList>
#include <QByteArrayView>
#include <QFile>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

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

// One range of a ToUnicode map as written: its first and last glyph and its target or list.
struct Range {
    QByteArray first, last;
    QByteArrayList targets; // one: the first glyph's target, counted on; more: one a glyph (a list)
    bool list = false;
};

// Qt writes the ranges of a map in sections of 100 wrongly: every section after the first holds, in
// front of its own ranges, as many bytes of stale memory as were written before it (often the earlier
// ranges again, under other allocators anything at all), so a reader stops there and the ranges past
// the hundredth are never read (a font of many scattered glyphs, such as a system fallback for rare
// ideographs, gave back about half its characters). A section's own ranges are the last ones before
// its end, as many as it declares; they are gathered, each first glyph once, and written back in
// sections of at most 100, padded with blanks to the same length. False when the map was sound or is
// not understood.
bool repairRangeSections(uchar* at, uchar* end) {
    const QByteArrayView map(at, end - at);
    const qsizetype firstSection = map.indexOf("beginbfrange");
    const qsizetype lastEnd = map.lastIndexOf("endbfrange");
    if (firstSection < 0 || lastEnd < firstSection || map.contains("beginbfchar"))
        return false;
    // The region starts at the first section's count.
    qsizetype from = firstSection;
    while (from > 0 && (map[from - 1] == ' ' || std::isdigit(uchar(map[from - 1]))))
        --from;
    const qsizetype to = lastEnd + qsizetype(sizeof("endbfrange") - 1);
    auto blank = [](uchar c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    auto skipBlanks = [&](qsizetype p, qsizetype limit) {
        while (p < limit && blank(uchar(map[p])))
            ++p;
        return p;
    };
    // One hex value "<...>" at p: its digits, and p moved past it; empty when there is none.
    auto hexAt = [&](qsizetype& p, qsizetype limit) -> QByteArray {
        if (p >= limit || map[p] != '<')
            return {};
        qsizetype q = p + 1;
        while (q < limit && hexDigit(uchar(map[q])) >= 0)
            ++q;
        if (q == p + 1 || q >= limit || map[q] != '>')
            return {};
        const QByteArray hex = map.sliced(p + 1, q - p - 1).toByteArray();
        p = q + 1;
        return hex;
    };
    // One range "<first> <last> <target>" or "<first> <last> [<t> ...]" at p, and p moved past it.
    auto rangeAt = [&](qsizetype& p, qsizetype limit, Range& r) {
        qsizetype q = p;
        r = Range{};
        r.first = hexAt(q, limit);
        if (r.first.isEmpty())
            return false;
        q = skipBlanks(q, limit);
        r.last = hexAt(q, limit);
        if (r.last.isEmpty())
            return false;
        q = skipBlanks(q, limit);
        if (q < limit && map[q] == '[') {
            r.list = true;
            q = skipBlanks(q + 1, limit);
            while (q < limit && map[q] != ']') {
                const QByteArray t = hexAt(q, limit);
                if (t.isEmpty())
                    return false;
                r.targets << t;
                q = skipBlanks(q, limit);
            }
            if (q >= limit || r.targets.isEmpty())
                return false;
            p = q + 1;
            return true;
        }
        const QByteArray t = hexAt(q, limit);
        if (t.isEmpty())
            return false;
        r.targets << t;
        p = q;
        return true;
    };
    bool broken = false;
    std::map<QByteArray, Range> ranges; // by first glyph, in hex of one length: text order is glyph order
    for (qsizetype begin = map.indexOf("beginbfrange", from); begin >= 0 && begin < to;) {
        qsizetype digits = begin;
        while (digits > 0 && blank(uchar(map[digits - 1])))
            --digits;
        qsizetype count = digits;
        while (count > 0 && std::isdigit(uchar(map[count - 1])))
            --count;
        const int declared = count < digits ? map.sliced(count, digits - count).toInt() : -1;
        const qsizetype body = begin + qsizetype(sizeof("beginbfrange") - 1);
        const qsizetype close = map.indexOf("endbfrange", body);
        if (declared < 0 || close < 0)
            return false;
        std::vector<Range> found;
        for (qsizetype p = body; p < close;) {
            Range r;
            if (blank(uchar(map[p]))) {
                ++p;
            } else if (rangeAt(p, close, r)) {
                found.push_back(std::move(r));
            } else {
                broken = true; // bytes that are no range: a reader stops at them
                ++p;
            }
        }
        if (int(found.size()) != declared)
            broken = true;
        // Only the section's own ranges; what stands before them is stale.
        const size_t own = std::min(found.size(), size_t(declared));
        for (size_t i = found.size() - own; i < found.size(); ++i)
            ranges.insert_or_assign(found[i].first, found[i]);
        begin = map.indexOf("beginbfrange", close);
    }
    if (!broken)
        return false;
    QByteArray written;
    int n = 0;
    for (auto it = ranges.begin(); it != ranges.end(); ++it, ++n) {
        if (n % 100 == 0) {
            if (n > 0)
                written += "endbfrange\n";
            written += QByteArray::number(std::min<qsizetype>(100, qsizetype(ranges.size()) - n)) + " beginbfrange\n";
        }
        const Range& r = it->second;
        written += '<' + r.first + "> <" + r.last + "> ";
        if (r.list) {
            written += '[';
            for (const QByteArray& t : r.targets)
                written += '<' + t + "> ";
            written += "]\n";
        } else {
            written += '<' + r.targets.value(0) + ">\n";
        }
    }
    written += "endbfrange";
    if (ranges.empty() || written.size() > to - from)
        return false;
    written += QByteArray(to - from - written.size(), ' ');
    std::memcpy(at + from, written.constData(), std::size_t(written.size()));
    return true;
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
    for (qsizetype from = whole.indexOf("begincmap"); from >= 0; from = whole.indexOf("begincmap", from)) {
        const qsizetype to = whole.indexOf("endcmap", from);
        if (to < 0)
            break;
        repairRangeSections(data + from, data + to);
        from = to;
    }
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
