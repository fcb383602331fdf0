/*
 * Makes the glyphs a PDF draws for certain printed characters read back as the text that was
 * typed. PdfFile finds objects through the file's cross-reference table, readMap decodes the
 * fonts' ToUnicode maps, and showsIn collects the glyphs of interest from each page's content.
 * MendPdfGlyphText lines these up, font by font, with the printed list, then either extends a
 * font's map or wraps single places in ActualText spans. The changed objects are appended under
 * their old numbers, with a table that points back to the old one. A page built in a way that is
 * not read here ends the work before anything is written.
 */
#include "framework/PdfGlyphText.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <zlib.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <optional>
#include <vector>

namespace fw {
namespace {

// The six white-space characters of PDF syntax, the null byte among them.
bool blank(char c) {
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool delimiter(char c) {
    // strchr also finds the terminating null of its string, so without the first test a null byte
    // would count as a delimiter as well as a blank.
    return c != '\0' && std::strchr("()<>[]{}/%", c) != nullptr;
}

std::optional<QByteArray> inflated(QByteArrayView data) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return std::nullopt;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = uInt(data.size());
    QByteArray out;
    int result = Z_OK;
    char chunk[65536];
    // Each round hands over up to 64 KB. Data that breaks off early makes inflate return something
    // other than Z_OK, which ends the loop; since only Z_STREAM_END counts as success below, a
    // partial result is not returned.
    while (result == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        result = inflate(&z, Z_NO_FLUSH);
        out.append(chunk, qsizetype(sizeof chunk - z.avail_out));
    }
    inflateEnd(&z);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

QByteArray deflated(const QByteArray& data) {
    // Holds the room available when passed in and the bytes really written afterwards, hence the
    // truncate. A compressed stream has a header even for empty input, so an empty result can only
    // mean failure.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.constData()),
                  uLong(data.size()), Z_BEST_COMPRESSION) != Z_OK)
        return {};
    out.truncate(qsizetype(size));
    return out;
}

// The bytes of a hex string "<...>", blanks left out; empty when they are not hex.
QByteArray hexBytes(QByteArrayView digits) {
    QByteArray clean;
    for (const char c : digits)
        if (!blank(c))
            clean.append(c);
    // PDF reads a missing last digit as 0: "<901>" stands for the bytes 90 10.
    if (clean.size() % 2)
        clean.append('0');
    const QByteArray bytes = QByteArray::fromHex(clean);
    return bytes.size() * 2 == clean.size() ? bytes : QByteArray();
}

QString utf16Of(const QByteArray& bytes) {
    QString s;
    // Two bytes a unit, high byte first; an odd byte at the end is dropped. A character beyond the
    // basic plane arrives as its two surrogates and stays a pair.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        s.append(QChar(char16_t(uchar(bytes[i]) << 8 | uchar(bytes[i + 1]))));
    return s;
}

QByteArray hexOfUtf16(const QString& text) {
    QByteArray hex;
    // Four digits for each UTF-16 unit, zeros in front kept: "A" gives 0041, and a character
    // beyond the basic plane gives eight digits.
    for (const QChar c : text)
        hex += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return hex;
}

// The file as Qt's PDF writer leaves it: one table of the objects' places, no earlier update.
class PdfFile {
public:
    // Each early return leaves m_root at 0, which Valid() reports; nothing else should be asked of
    // the object before that check.
    explicit PdfFile(const QByteArray& bytes) : m_bytes(bytes) {
        const qsizetype at = bytes.lastIndexOf("startxref");
        if (at < 0)
            return;
        m_startxref = bytes.mid(at + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong();
        if (m_startxref <= 0 || !bytes.mid(m_startxref, 4).startsWith("xref"))
            return;
        const qsizetype trailer = bytes.indexOf("trailer", m_startxref);
        if (trailer < 0)
            return;
        const QList<QByteArray> lines = bytes.mid(m_startxref + 4, trailer - m_startxref - 4).split('\n');
        // The number of the next object and how many entries its subsection still has. After the
        // line "0 3" the following three lines are objects 0, 1 and 2, whatever they hold.
        int next = 0, left = 0;
        for (const QByteArray& line : lines) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() == 2 && left == 0) {
                next = fields[0].toInt();
                left = fields[1].toInt();
            } else if (fields.size() == 3 && left > 0) {
                // Free entries ("f") are not recorded, but they still use up a number, so the
                // count goes on for them too.
                if (fields[2] == "n")
                    m_offsets.insert(next, fields[0].toLongLong());
                ++next;
                --left;
            }
        }
        const QString dict = QString::fromLatin1(bytes.mid(trailer, at - trailer));
        if (dict.contains(QLatin1String("/Prev")))
            return; // updated before: not ours to read
        m_root = intAfter(dict, QStringLiteral("/Root"));
        m_info = intAfter(dict, QStringLiteral("/Info"));
        m_size = intAfter(dict, QStringLiteral("/Size"));
    }

    bool Valid() const { return m_root > 0 && m_size > 0 && !m_offsets.isEmpty(); }
    int Root() const { return m_root; }
    int Info() const { return m_info; }
    int Size() const { return m_size; }
    qsizetype StartXref() const { return m_startxref; }

    // The object's text after "N 0 obj", up to its stream or its end.
    QString Dictionary(int object) const {
        // The nearer of the two keywords ends the text: for an object without a stream, the next
        // "stream" belongs to a later object and lies beyond its "endobj". Latin-1 turns each byte
        // into one character, so nothing is lost on binary data.
        const qsizetype from = bodyOf(object);
        if (from < 0)
            return {};
        qsizetype to = m_bytes.indexOf("endobj", from);
        const qsizetype stream = m_bytes.indexOf("stream", from);
        if (stream >= 0 && (to < 0 || stream < to))
            to = stream;
        return to < 0 ? QString() : QString::fromLatin1(m_bytes.mid(from, to - from));
    }

    // The stream's data, decoded.
    std::optional<QByteArray> Stream(int object) const {
        const QString dict = Dictionary(object);
        const qsizetype from = bodyOf(object);
        if (from < 0 || dict.isEmpty())
            return std::nullopt;
        qsizetype data = m_bytes.indexOf("stream", from);
        if (data < 0)
            return std::nullopt;
        // Past the keyword and its line ending, neither of which belongs to the data.
        data += 6;
        if (m_bytes.mid(data, 2) == "\r\n")
            data += 2;
        else if (m_bytes.mid(data, 1) == "\n")
            ++data;
        // The length is either a number or a reference to an object that holds it. In "/Length 15
        // 0 R" the second group matches, so 15 is an object number and the size is read from the
        // body of object 15. The blank required after the key keeps "/Length1" from matching.
        static const QRegularExpression length(QStringLiteral("/Length\\s+(\\d+)(\\s+0\\s+R)?"));
        const QRegularExpressionMatch m = length.match(dict);
        if (!m.hasMatch())
            return std::nullopt;
        qsizetype size = m.captured(1).toLongLong();
        if (m.capturedLength(2) > 0)
            size = Dictionary(int(size)).trimmed().toLongLong();
        // A size of 0, which also results when the number cannot be read, counts as unreadable, as
        // does one that runs past the end of the file.
        if (size <= 0 || data + size > m_bytes.size())
            return std::nullopt;
        const QByteArrayView raw(m_bytes.constData() + data, size);
        if (dict.contains(QLatin1String("/FlateDecode")))
            return inflated(raw);
        // Data under some other filter would be scanned as if it were plain text, so it is
        // refused.
        if (dict.contains(QLatin1String("/Filter")))
            return std::nullopt;
        return raw.toByteArray();
    }

    // The number right after the key, or 0 when there is none. Object 0 is the head of the free
    // list in PDF, so 0 can stand for a missing reference.
    static int intAfter(const QString& dict, const QString& key) {
        const QRegularExpression re(QRegularExpression::escape(key) + QStringLiteral("\\s+(\\d+)"));
        const QRegularExpressionMatch m = re.match(dict);
        return m.hasMatch() ? m.captured(1).toInt() : 0;
    }

private:
    qsizetype bodyOf(int object) const {
        const auto it = m_offsets.constFind(object);
        if (it == m_offsets.cend())
            return -1;
        // The table's offset is believed only if the object's own header stands there. Only
        // generation 0 is looked for.
        const QByteArray head = QByteArray::number(object) + " 0 obj";
        if (m_bytes.mid(*it, head.size()) != head)
            return -1;
        return *it + head.size();
    }

    // A reference, not a copy: the array given to the constructor must outlive this object and
    // stay unchanged.
    const QByteArray& m_bytes;
    QHash<int, qsizetype> m_offsets;
    qsizetype m_startxref = 0;
    int m_root = 0, m_info = 0, m_size = 0;
};

// Every "N 0 R" of the text.
QList<int> refsIn(const QString& text) {
    static const QRegularExpression ref(QStringLiteral("(\\d+)\\s+0\\s+R"));
    QList<int> refs;
    for (auto it = ref.globalMatch(text); it.hasNext();)
        refs << it.next().captured(1).toInt();
    return refs;
}

// What a ToUnicode map names each glyph of its font as.
QHash<quint16, QString> readMap(const QByteArray& map) {
    QHash<quint16, QString> texts;
    const struct {
        const char* begin;
        const char* end;
        bool ranges;
    } kinds[] = {{"beginbfchar", "endbfchar", false}, {"beginbfrange", "endbfrange", true}};
    for (const auto& kind : kinds) {
        for (qsizetype from = map.indexOf(kind.begin); from >= 0; from = map.indexOf(kind.begin, from)) {
            const qsizetype to = map.indexOf(kind.end, from);
            if (to < 0)
                break;
            // The section's values in order, a list "[...]" as one value of several.
            QList<QList<QByteArray>> values;
            bool inList = false;
            for (qsizetype p = from; p < to; ++p) {
                if (map[p] == '[') {
                    inList = true;
                    values.append(QList<QByteArray>{});
                } else if (map[p] == ']') {
                    inList = false;
                } else if (map[p] == '<') {
                    const qsizetype close = map.indexOf('>', p);
                    if (close < 0 || close > to)
                        break;
                    const QByteArray bytes = hexBytes(QByteArrayView(map).sliced(p + 1, close - p - 1));
                    if (inList)
                        values.last().append(bytes);
                    else
                        values.append(QList<QByteArray>{bytes});
                    // Continue behind the closing bracket, so the digits are not scanned again.
                    p = close;
                }
            }
            const int width = kind.ranges ? 3 : 2;
            for (qsizetype i = 0; i + width <= values.size(); i += width) {
                const QByteArray first = values[i].value(0);
                // Glyph codes here are two bytes long; an entry with any other length is passed
                // over.
                if (first.size() != 2)
                    continue;
                const quint16 low = quint16(uchar(first[0]) << 8 | uchar(first[1]));
                if (!kind.ranges) {
                    texts.insert(low, utf16Of(values[i + 1].value(0)));
                    continue;
                }
                const QByteArray last = values[i + 1].value(0);
                if (last.size() != 2)
                    continue;
                const quint16 high = quint16(uchar(last[0]) << 8 | uchar(last[1]));
                const QList<QByteArray>& targets = values[i + 2];
                // The counter is wider than the codes on purpose: for a range ending at FFFF a
                // 16-bit one would wrap to 0 and the loop would not end.
                for (quint32 g = low; g <= high; ++g) {
                    // Several targets name one glyph each, and glyphs past the end of the list
                    // stay unnamed. A single target is counted on in its last unit: "<0005> <0007>
                    // <0041>" names glyphs 5, 6 and 7 as A, B and C.
                    if (targets.size() > 1) {
                        if (qsizetype(g - low) < targets.size())
                            texts.insert(quint16(g), utf16Of(targets[g - low]));
                    } else {
                        QString t = utf16Of(targets.value(0));
                        if (!t.isEmpty())
                            t.back() = QChar(char16_t(t.back().unicode() + (g - low)));
                        texts.insert(quint16(g), t);
                    }
                }
            }
            // Resume at the end keyword, so that the search finds the next section of this kind.
            from = to;
        }
    }
    return texts;
}

// One glyph shown by "<cid> Tj" in a page's content.
struct Shown {
    // Doubles as the key of marks, which is how a glyph finds its way back to the content object
    // to rewrite.
    int stream;         // index into the contents
    qsizetype from, to; // of "<cid> Tj" in the decoded content
    int font;           // the font's object
    quint16 cid;
};

// The glyphs the content shows that keep takes, by the font names of its resources; false when it
// holds what is not read here (inline images).
template <typename Keep>
bool showsIn(const QByteArray& content, int stream, const QHash<QByteArray, int>& fonts, const Keep& keep,
             std::vector<Shown>& shown) {
    const qsizetype n = content.size();
    // The object of the font last selected; 0 before the first Tf or for a name the resources do
    // not list, and glyphs shown under 0 are skipped.
    int font = 0;
    QByteArray lastName;
    // Marked content open, and how many of its spans give their own text: the glyphs in those are not
    // read (Qt draws a synthesized bold twice, the second time in a span of no text).
    std::vector<bool> spans;
    // A count rather than a flag, because spans nest: a glyph is read only when no span around it,
    // at any depth, carries its own text.
    int actual = 0;
    bool actualText = false;
    qsizetype hexFrom = -1;
    QByteArray hex;
    // Scans token by token without a full parse. The latest name and hex string are remembered as
    // operands until an operator uses or drops them.
    for (qsizetype p = 0; p < n;) {
        const char c = content[p];
        if (blank(c)) {
            ++p;
        } else if (c == '%') {
            while (p < n && content[p] != '\n' && content[p] != '\r')
                ++p;
        } else if (c == '/') {
            qsizetype q = p + 1;
            while (q < n && !blank(content[q]) && !delimiter(content[q]))
                ++q;
            lastName = content.mid(p + 1, q - p - 1);
            // Stays set until the next operator, so that BDC sees it: in "/Span <</ActualText
            // <FEFF0041>>> BDC" the name comes well before the operator it belongs to.
            actualText = actualText || lastName == "ActualText";
            // A doubled bracket opens a dictionary and is left to the delimiter branch.
            p = q;
        } else if (c == '<' && p + 1 < n && content[p + 1] != '<') {
            const qsizetype close = content.indexOf('>', p);
            if (close < 0)
                return false;
            hexFrom = p;
            hex = hexBytes(QByteArrayView(content).sliced(p + 1, close - p - 1));
            p = close + 1;
        } else if (c == '(') {
            // Parentheses may nest in a literal string, and a backslash takes the next character
            // out of the count. The string ends where the depth is back at 0.
            int depth = 0;
            for (; p < n; ++p) {
                if (content[p] == '\\')
                    ++p;
                else if (content[p] == '(')
                    ++depth;
                else if (content[p] == ')' && --depth == 0)
                    break;
            }
            ++p;
            // A Tj after this shows the literal string, so an earlier hex string must not be taken
            // for its operand.
            hexFrom = -1;
        } else if (delimiter(c)) {
            // Both characters of "<<" or ">>" are passed at once; otherwise the second "<" would
            // be taken for the start of a hex string.
            p += (c == '<' || c == '>') && p + 1 < n && content[p + 1] == c ? 2 : 1;
        } else {
            qsizetype q = p;
            while (q < n && !blank(content[q]) && !delimiter(content[q]))
                ++q;
            const QByteArray word = content.mid(p, q - p);
            // Raw image bytes follow, which could look like any token.
            if (word == "BI")
                return false;
            if (word == "Tf") {
                // In "/F7 12 Tf" the size stands between name and operator; a number leaves
                // lastName as it is.
                font = fonts.value(lastName, 0);
            } else if (word == "BDC" || word == "BMC") {
                // BMC takes no properties, so only BDC can open a span with its own text. Each
                // opening pushes an entry, also when it has none, to keep EMC paired with the
                // right one.
                spans.push_back(word == "BDC" && actualText);
                actual += spans.back() ? 1 : 0;
            } else if (word == "EMC" && !spans.empty()) {
                actual -= spans.back() ? 1 : 0;
                // Only strings of exactly one two-byte glyph are taken. The place kept runs from
                // the "<" to the end of "Tj", which is the piece that is wrapped later.
                spans.pop_back();
            } else if (word == "Tj" && hexFrom >= 0 && hex.size() == 2 && font > 0 && actual == 0) {
                const quint16 cid = quint16(uchar(hex[0]) << 8 | uchar(hex[1]));
                if (keep(font, cid))
                    shown.push_back({stream, hexFrom, q, font, cid});
            }
            // Words that start like a number are operands and leave the remembered ones standing.
            if (!word.isEmpty() && !std::isdigit(uchar(word[0])) && word[0] != '-' && word[0] != '.' &&
                word[0] != '+') {
                hexFrom = -1; // an operator ends its operands
                actualText = false;
            }
            p = q;
        }
    }
    return true;
}

// A font's name without the tag of its subset, and without blanks or underscores, which the writer
// puts in for blanks.
QByteArray plainName(QByteArray name) {
    // A subset tag is six characters and a plus: "ABCDEF+Some_Font" becomes "SomeFont". A plus at
    // another place belongs to the name.
    const qsizetype plus = name.indexOf('+');
    if (plus == 6)
        name = name.mid(7);
    name.replace(' ', "").replace('_', "");
    return name;
}

} // namespace

// Reading and deciding come first. The file is opened for writing only once the whole update has
// been built, so a return before that leaves it as it was.
QString MendPdfGlyphText(const QString& pdf, const PrintedGlyphs& printed) {
    bool any = false;
    for (const QList<PrintedGlyph>& glyphs : printed)
        any = any || !glyphs.isEmpty();
    if (!any)
        return QString();
    QFile file(pdf);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    const QByteArray bytes = file.readAll();
    file.close();
    const PdfFile doc(bytes);
    if (!doc.Valid())
        return QString(); // not a file of Qt's writer: nothing is known to mend

    // The pages' contents in order, with the fonts they show.
    const int pagesObject = refsIn(doc.Dictionary(doc.Root()).section(QLatin1String("/Pages"), 1)).value(0);
    const QString pages = doc.Dictionary(pagesObject);
    // Only the direct kids are read. A further node of a page tree has no /Contents of its own, so
    // the loop below gives up on it.
    const QList<int> kids = refsIn(pages.section(QLatin1String("/Kids"), 1).section(QLatin1Char(']'), 0, 0));
    // What the map of a font of printed names its glyphs as: only glyphs so named are followed.
    struct Followed {
        QSet<QChar> readings;
        bool nameless = false;
    };
    QHash<QByteArray, Followed> followed; // by plain name
    for (auto font = printed.cbegin(); font != printed.cend(); ++font) {
        // Names that differ only in blanks or underscores share one entry, which gathers the
        // readings of all their glyphs.
        Followed& f = followed[plainName(font.key())];
        for (const PrintedGlyph& g : font.value()) {
            f.nameless = f.nameless || g.readings.isEmpty();
            for (const QChar c : g.readings)
                f.readings.insert(c);
        }
    }
    QList<int> contents;
    std::vector<Shown> shown;                 // only the glyphs followed: a long print shows millions
    QHash<int, QByteArray> fontNames;         // font object -> plain name
    QHash<int, int> toUnicodeOf;              // font object -> its map's object
    QHash<int, QHash<quint16, QString>> maps; // font object -> its map
    for (const int page : kids) {
        const QString dict = doc.Dictionary(page);
        QString resources = dict.section(QLatin1String("/Resources"), 1);
        // A reference fits well within 24 characters; the limit keeps one that belongs to a much
        // later key from being taken. Resources written in place are refused.
        const QList<int> resourceRefs = refsIn(resources.left(24));
        if (resources.trimmed().startsWith(QLatin1String("<<")) || resourceRefs.isEmpty())
            return QString();
        resources = doc.Dictionary(resourceRefs.first());
        static const QRegularExpression entry(QStringLiteral("/(\\S+)\\s+(\\d+)\\s+0\\s+R"));
        // Up to the first ">>", so that references in other resource dictionaries are not taken
        // for fonts.
        const QString fontDict = resources.section(QLatin1String("/Font"), 1).section(QLatin1String(">>"), 0, 0);
        QHash<QByteArray, int> fonts;
        for (auto it = entry.globalMatch(fontDict); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            const int object = m.captured(2).toInt();
            // Recorded before the check below: a font shared by several pages is read once, but
            // each page needs its own names for it.
            fonts.insert(m.captured(1).toLatin1(), object);
            if (fontNames.contains(object))
                continue;
            const QString font = doc.Dictionary(object);
            static const QRegularExpression base(QStringLiteral("/BaseFont\\s*/([^\\s/<>\\[\\]]+)"));
            fontNames.insert(object, plainName(base.match(font).captured(1).toLatin1()));
            // 0 for a font without a map. Its map is then empty and its glyphs count as named
            // nothing.
            const int map = refsIn(font.section(QLatin1String("/ToUnicode"), 1)).value(0);
            toUnicodeOf.insert(object, map);
            maps.insert(object, map > 0 ? readMap(doc.Stream(map).value_or(QByteArray())) : QHash<quint16, QString>{});
        }
        static const QRegularExpression contentsRef(QStringLiteral("/Contents\\s+(\\d+)\\s+0\\s+R"));
        const QRegularExpressionMatch m = contentsRef.match(dict);
        if (!m.hasMatch())
            return QString();
        const int object = m.captured(1).toInt();
        // Decides which glyphs are counted against the printed ones, so it has to accept what the
        // test for lined accepts. An unnamed glyph passes only if the font has a printed one
        // without readings; a named one only if its name is a single unit among the readings.
        // Loosening one test without the other makes the counts differ, and the font is skipped.
        const auto keep = [&](int font, quint16 cid) {
            const auto f = followed.constFind(fontNames.value(font));
            if (f == followed.cend())
                return false;
            const QString read = maps.value(font).value(cid);
            return read.isEmpty() ? f->nameless : read.size() == 1 && f->readings.contains(read.front());
        };
        const std::optional<QByteArray> content = doc.Stream(object);
        // The index is the place this content is about to take in contents, so it must be appended
        // after the scan and only once.
        if (!content || !showsIn(*content, int(contents.size()), fonts, keep, shown))
            return QString();
        contents << object;
    }

    // Each font's glyphs lined up with what was printed in it.
    QHash<int, QMap<qsizetype, QPair<qsizetype, QString>>> marks; // content -> place -> its end, text
    QHash<int, std::map<quint16, QString>> added;                 // font object -> glyph -> text
    for (auto font = printed.cbegin(); font != printed.cend(); ++font) {
        const QList<PrintedGlyph>& expected = font.value();
        const QByteArray name = plainName(font.key());
        // Pointers into shown, which no longer grows from here on.
        std::vector<const Shown*> found;
        for (const Shown& s : shown)
            if (fontNames.value(s.font) == name)
                found.push_back(&s);
        // With one glyph too many or too few there is no telling which belongs to which text, so
        // the whole font is passed over.
        if (found.size() != size_t(expected.size()))
            continue;
        bool lined = true;
        // The pairing of the file's glyph numbers with the printed font's must hold in both
        // directions. If glyph 5 of the file met printed glyph 40 first and meets 41 later, the
        // order has slipped and the font is dropped. Keys include the font object, since one font
        // name may stand for several objects with numbers of their own.
        QHash<QPair<int, quint16>, quint32> glyphOf;
        QHash<QPair<int, quint32>, quint16> cidOf;
        QHash<QPair<int, quint16>, QSet<QString>> textsOf;
        for (size_t i = 0; i < found.size() && lined; ++i) {
            const Shown& s = *found[i];
            const PrintedGlyph& g = expected[qsizetype(i)];
            const QString read = maps.value(s.font).value(s.cid);
            const QPair<int, quint16> cid(s.font, s.cid);
            const QPair<int, quint32> glyph(s.font, g.glyph);
            // The second argument of value() is the default, so a pair met for the first time
            // agrees with itself.
            lined = (g.readings.isEmpty() ? read.isEmpty() : read.size() == 1 && g.readings.contains(read.front())) &&
                    glyphOf.value(cid, g.glyph) == g.glyph && cidOf.value(glyph, s.cid) == s.cid;
            glyphOf.insert(cid, g.glyph);
            cidOf.insert(glyph, s.cid);
            textsOf[cid].insert(g.text);
        }
        if (!lined)
            continue;
        // A second pass, because whether a glyph stands for one text or several is known only
        // after all its places were seen.
        for (size_t i = 0; i < found.size(); ++i) {
            const Shown& s = *found[i];
            const QPair<int, quint16> cid(s.font, s.cid);
            const QString& text = expected[qsizetype(i)].text;
            const QString read = maps.value(s.font).value(s.cid);
            // A glyph without a name and with a single text is mended once, in the map, for all
            // its places. If it stands for several texts, or the map names it wrongly or cannot be
            // extended, each place is marked. For two places printed as 肦 and 朌 with one glyph,
            // both get a mark. A glyph whose name is already right needs neither.
            if (textsOf.value(cid).size() == 1 && read.isEmpty() && toUnicodeOf.value(s.font) > 0)
                added[s.font][s.cid] = text;
            else if (textsOf.value(cid).size() > 1 || read != text)
                marks[s.stream].insert(s.from, {s.to, text});
        }
    }
    if (marks.isEmpty() && added.isEmpty())
        return QString();

    // The objects written anew: a content with its glyphs marked, a map with its glyphs added.
    std::map<int, QByteArray> objects;
    for (auto it = marks.cbegin(); it != marks.cend(); ++it) {
        // Decoded again rather than kept from the first pass; the places noted then count in these
        // same decoded bytes.
        const QByteArray content = doc.Stream(contents[it.key()]).value_or(QByteArray());
        QByteArray out;
        // The end of what has been copied so far.
        qsizetype at = 0;
        for (auto mark = it.value().cbegin(); mark != it.value().cend(); ++mark) {
            const auto& [to, text] = mark.value();
            out += content.mid(at, mark.key() - at);
            // FEFF is the byte order mark by which PDF tells UTF-16 text. A glyph "<0005> Tj"
            // printed for "A" becomes "/Span <</ActualText <FEFF0041>>> BDC <0005> Tj EMC".
            out += "/Span <</ActualText <FEFF" + hexOfUtf16(text) + ">>> BDC ";
            out += content.mid(mark.key(), to - mark.key()) + " EMC";
            at = to;
        }
        out += content.mid(at);
        const QByteArray packed = deflated(out);
        if (packed.isEmpty())
            return QStringLiteral("the page could not be compressed");
        // The length counts the packed bytes only, without the line break before "endstream".
        objects[contents[it.key()]] = "<< /Length " + QByteArray::number(packed.size()) +
                                      " /Filter /FlateDecode >>\nstream\n" + packed + "\nendstream";
    }
    for (auto it = added.cbegin(); it != added.cend(); ++it) {
        const int object = toUnicodeOf.value(it.key());
        QByteArray map = doc.Stream(object).value_or(QByteArray());
        // New sections go in front of the last "endcmap", after those already there; a map without
        // that keyword is left alone.
        const qsizetype end = map.lastIndexOf("endcmap");
        if (end < 0)
            continue;
        QByteArray entries;
        int n = 0;
        for (const auto& [cid, text] : it.value()) {
            // A section may hold at most 100 entries and states its count in front. 250 glyphs
            // give sections of 100, 100 and 50; the opening of each closes the one before, and the
            // last is closed after the loop.
            if (n % 100 == 0)
                entries += (n ? "endbfchar\n" : "") +
                           QByteArray::number(std::min<qsizetype>(100, qsizetype(it.value().size()) - n)) +
                           " beginbfchar\n";
            entries += '<' + hexOfUtf16(QString(QChar(char16_t(cid)))) + "> <" + hexOfUtf16(text) + ">\n";
            ++n;
        }
        map.insert(end, entries + "endbfchar\n");
        // Stored without a filter, so the dictionary names none, and MendPdfTextLayer, which
        // searches the raw bytes, can still find the map.
        objects[object] = "<< /Length " + QByteArray::number(map.size()) + " >>\nstream\n" + map + "\nendstream";
    }

    // Appended as an update of the file: its own bytes stay as they are.
    QByteArray update = bytes.endsWith('\n') ? QByteArray() : QByteArray("\n");
    std::map<int, qsizetype> offsets;
    for (const auto& [object, body] : objects) {
        // Taken before the object is added: its place counted from the start of the whole file,
        // not of the update.
        offsets[object] = bytes.size() + update.size();
        update += QByteArray::number(object) + " 0 obj\n" + body + "\nendobj\n";
    }
    const qsizetype xref = bytes.size() + update.size();
    update += "xref\n";
    // Each object forms a subsection of one entry. An entry must be exactly 20 bytes: ten digits,
    // a blank, five digits, a blank, "n", and two bytes of line ending, here a blank and a
    // newline.
    for (const auto& [object, offset] : offsets)
        update +=
            QByteArray::number(object) + " 1\n" + QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // The size stays the same because rewritten objects keep their numbers and no new ones are
    // added.
    update +=
        "trailer\n<<\n/Size " + QByteArray::number(doc.Size()) + "\n/Root " + QByteArray::number(doc.Root()) + " 0 R\n";
    if (doc.Info() > 0)
        update += "/Info " + QByteArray::number(doc.Info()) + " 0 R\n";
    // Through /Prev a reader finds the objects that were not rewritten. PdfFile refuses a file
    // with this key, so a second call on a mended file changes nothing.
    update +=
        "/Prev " + QByteArray::number(doc.StartXref()) + "\n>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    // Append keeps the existing bytes, which WriteOnly alone would cut off. The offsets above hold
    // only if the file still has the length it was read with.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return file.errorString();
    if (file.write(update) != update.size() || !file.flush())
        return file.errorString();
    file.close();
    return file.error() == QFileDevice::NoError ? QString() : file.errorString();
}

} // namespace fw
