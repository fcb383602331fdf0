#include "app/store/AVMethods.h"

#include "app/store/ProjectHandler.h"
#include "framework/Text.h"

#include <QLocale>
#include <QXmlStreamReader>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <QXmlStreamWriter>
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace AVMethods {

std::unique_ptr<ProjectHandler> AVProjectHandler;

namespace {

const QString kRoot = QStringLiteral("styledText");
const QString kRun = QStringLiteral("styleRun");

bool isXmlChar(char32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Drops what XML 1.0 cannot hold (control characters, lone surrogates, U+FFFE/U+FFFF), which the
// parser would otherwise refuse when the text is read back.
QString xmlSafe(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (c.isHighSurrogate() && i + 1 < s.size() && s.at(i + 1).isLowSurrogate()) {
            out += c;
            out += s.at(++i);
        } else if (!c.isSurrogate() && isXmlChar(c.unicode())) {
            out += c;
        }
    }
    return out;
}

// A parser folds CR and CR LF into LF even inside CDATA, so carriage returns go out as character
// references between CDATA sections; "]]>" is split across sections by the writer.
void writeRunText(QXmlStreamWriter& w, const QString& text) {
    qsizetype start = 0;
    for (;;) {
        const qsizetype cr = text.indexOf(QLatin1Char('\r'), start);
        const QString piece = text.mid(start, cr < 0 ? -1 : cr - start);
        if (!piece.isEmpty() || start == 0)
            w.writeCDATA(piece);
        if (cr < 0)
            break;
        w.writeEntityReference(QStringLiteral("#13"));
        start = cr + 1;
    }
}

// The number at the start of a text, as the framework's Val reads it; 0 when there is none.
double leadingNumber(QStringView s) {
    qsizetype i = 0;
    while (i < s.size() && (s[i] == u' ' || s[i] == u'\t'))
        ++i;
    const qsizetype begin = i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    bool digits = false;
    while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
        ++i;
        digits = true;
    }
    if (i < s.size() && s[i] == u'.') {
        ++i;
        while (i < s.size() && s[i].isDigit() && s[i].unicode() < 128) {
            ++i;
            digits = true;
        }
    }
    if (!digits)
        return 0;
    if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < s.size() && (s[j] == u'+' || s[j] == u'-'))
            ++j;
        if (j < s.size() && s[j].isDigit() && s[j].unicode() < 128) {
            while (j < s.size() && s[j].isDigit() && s[j].unicode() < 128)
                ++j;
            i = j;
        }
    }
    return s.mid(begin, i - begin).toString().toDouble();
}

int intValue(QStringView s) {
    const double v = std::trunc(leadingNumber(s));
    if (std::isnan(v))
        return 0;
    if (v >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (v <= double(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return int(v);
}

int component(const QXmlStreamAttributes& a, const QString& name) {
    const QStringView v = a.value(name);
    return v.isEmpty() ? 0 : std::clamp(intValue(v), 0, 255);
}

StyleRun runFromAttributes(const QXmlStreamAttributes& a) {
    StyleRun run;
    run.Bold = !a.value(QStringLiteral("bold")).isEmpty();
    run.Italic = !a.value(QStringLiteral("italic")).isEmpty();
    run.Underline = !a.value(QStringLiteral("underline")).isEmpty();
    if (const QStringView size = a.value(QStringLiteral("size")); !size.isEmpty())
        run.Size = intValue(size);
    run.Font = a.value(QStringLiteral("font")).toString();
    run.TextColor = {component(a, QStringLiteral("r")), component(a, QStringLiteral("g")),
                     component(a, QStringLiteral("b"))};
    return run;
}

// Reads one "styleRun" from just after its start tag to its end tag. Its text is the run of text
// and CDATA nodes it begins with; a first child of another kind leaves the text empty.
void readRunBody(QXmlStreamReader& r, StyleRun& run) {
    bool inText = true;
    int depth = 1;
    while (depth > 0 && !r.atEnd()) {
        switch (r.readNext()) {
        case QXmlStreamReader::Characters:
            if (inText && depth == 1)
                run.Text += r.text();
            break;
        case QXmlStreamReader::StartElement:
            inText = false;
            ++depth;
            break;
        case QXmlStreamReader::EndElement:
            inText = false;
            --depth;
            break;
        case QXmlStreamReader::Invalid:
            return;
        default:
            inText = false;
            break;
        }
    }
}

// The form SaveStyledText writes, read without the general parser: the declaration, the root,
// then runs of plain attributes whose text is CDATA sections and carriage-return references.
// Anything else (entities, white space between elements, other markup) answers nullopt and is
// left to the parser, so both read every text alike.
class StoredFormReader {
public:
    explicit StoredFormReader(QStringView text) : m_s(text) {}

    std::optional<StyledText> Read() {
        if (!take(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><styledText>"))
            return std::nullopt;
        StyledText styled;
        while (take(u"<styleRun")) {
            StyleRun run;
            if (!attributes(run) || !runText(run.Text))
                return std::nullopt;
            styled.AppendStyleRun(run);
        }
        if (!take(u"</styledText>") || m_at != m_s.size())
            return std::nullopt;
        return styled;
    }

private:
    // Characters a parser hands on as they are: no carriage return (folded inside CDATA and never
    // written there), nothing XML refuses, no surrogates (left to the parser to check).
    static bool plainCharacters(QStringView s) {
        const char16_t* p = s.utf16();
        const qsizetype n = s.size();
        qsizetype i = 0;
#ifdef __SSE2__
        // Eight characters at a time: every stored text passes through here.
        const __m128i tab = _mm_set1_epi16(0x9), lineFeed = _mm_set1_epi16(0xA), belowSpace = _mm_set1_epi16(0x1F),
                      surrogateMask = _mm_set1_epi16(short(0xF800)), surrogate = _mm_set1_epi16(short(0xD800)),
                      fffe = _mm_set1_epi16(short(0xFFFE)), ffff = _mm_set1_epi16(short(0xFFFF)),
                      zero = _mm_setzero_si128();
        __m128i bad = zero;
        for (; i + 8 <= n; i += 8) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
            const __m128i control =
                _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi16(v, tab), _mm_cmpeq_epi16(v, lineFeed)),
                                 _mm_cmpeq_epi16(_mm_subs_epu16(v, belowSpace), zero));
            bad = _mm_or_si128(bad, control);
            bad = _mm_or_si128(bad, _mm_cmpeq_epi16(_mm_and_si128(v, surrogateMask), surrogate));
            bad = _mm_or_si128(bad, _mm_or_si128(_mm_cmpeq_epi16(v, fffe), _mm_cmpeq_epi16(v, ffff)));
        }
        if (_mm_movemask_epi8(bad) != 0)
            return false;
#endif
        for (; i < n; ++i) {
            const char16_t u = p[i];
            if ((u < 0x20 && u != 0x9 && u != 0xA) || (u & 0xF800) == 0xD800 || u >= 0xFFFE)
                return false;
        }
        return true;
    }

    // Where the CDATA section that starts at from ends; -1 when it does not.
    qsizetype cdataEnd(qsizetype from) const {
        for (qsizetype at = m_s.indexOf(u']', from); at >= 0; at = m_s.indexOf(u']', at + 1))
            if (m_s.sliced(at).startsWith(u"]]>"))
                return at;
        return -1;
    }

    bool take(QStringView expected) {
        if (!m_s.sliced(m_at).startsWith(expected))
            return false;
        m_at += expected.size();
        return true;
    }

    // A value of digits only, as the stored form writes them, read without the general number
    // reader; anything else goes through it.
    static int number(QStringView value) {
        if (value.isEmpty() || value.size() > 9)
            return intValue(value);
        int n = 0;
        for (const QChar c : value) {
            if (c < u'0' || c > u'9')
                return intValue(value);
            n = n * 10 + (c.unicode() - u'0');
        }
        return n;
    }

    bool attributes(StyleRun& run) {
        std::array<QStringView, 16> seen;
        size_t seenCount = 0;
        while (take(u" ")) {
            const qsizetype eq = m_s.indexOf(u'=', m_at);
            if (eq < 0 || eq + 1 >= m_s.size() || m_s[eq + 1] != u'"')
                return false;
            const QStringView name = m_s.sliced(m_at, eq - m_at);
            const qsizetype end = m_s.indexOf(u'"', eq + 2);
            if (end < 0)
                return false;
            const QStringView value = m_s.sliced(eq + 2, end - eq - 2);
            if (name.isEmpty() || value.contains(u'&') || value.contains(u'<') || !plainCharacters(value) ||
                value.contains(u'\t') || value.contains(u'\n') || name.contains(u' ') || seenCount == seen.size() ||
                std::find(seen.begin(), seen.begin() + seenCount, name) != seen.begin() + seenCount)
                return false;
            seen[seenCount++] = name;
            if (name == u"bold")
                run.Bold = !value.isEmpty();
            else if (name == u"italic")
                run.Italic = !value.isEmpty();
            else if (name == u"underline")
                run.Underline = !value.isEmpty();
            else if (name == u"size")
                run.Size = value.isEmpty() ? 0 : number(value);
            else if (name == u"font")
                run.Font = value.toString();
            else if (name == u"r")
                run.TextColor.red = value.isEmpty() ? 0 : std::clamp(number(value), 0, 255);
            else if (name == u"g")
                run.TextColor.green = value.isEmpty() ? 0 : std::clamp(number(value), 0, 255);
            else if (name == u"b")
                run.TextColor.blue = value.isEmpty() ? 0 : std::clamp(number(value), 0, 255);
            m_at = end + 1;
        }
        return take(u">");
    }

    bool runText(QString& text) {
        for (;;) {
            if (take(u"<![CDATA[")) {
                const qsizetype end = cdataEnd(m_at);
                if (end < 0)
                    return false;
                const QStringView piece = m_s.sliced(m_at, end - m_at);
                if (!plainCharacters(piece))
                    return false;
                text += piece;
                m_at = end + 3;
            } else if (take(u"&#13;")) {
                text += u'\r';
            } else {
                return take(u"</styleRun>");
            }
        }
    }

    QStringView m_s;
    qsizetype m_at = 0;
};

} // namespace

QString CharacterCount(qsizetype count) {
    return QLocale(QLocale::English).toString(qint64(count));
}

qsizetype VisibleLength(const QString& stored) {
    if (stored.isEmpty())
        return 0;
    if (const std::optional<StyledText> styled = LoadStyledText(stored))
        return styled->Text().size();
    return stored.size();
}

bool OverTextLimit(const QString& stored) {
    return stored.size() > kTextLimit && VisibleLength(stored) > kTextLimit;
}

bool IsStyledTextXML(const QString& text) {
    return fw::TextEquals(text.left(5), QStringLiteral("<?xml"));
}

QString SaveStyledText(const StyledText& text) {
    // The stored bytes are UTF-8 (they are enciphered as such), so the declaration says so.
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    QXmlStreamWriter w(&out);
    w.writeStartElement(kRoot);
    for (const StyleRun& run : text.Runs()) {
        w.writeStartElement(kRun);
        // The attribute order is part of the stored form.
        if (run.Bold)
            w.writeAttribute(QStringLiteral("bold"), QStringLiteral("true"));
        if (run.Italic)
            w.writeAttribute(QStringLiteral("italic"), QStringLiteral("true"));
        if (run.Underline)
            w.writeAttribute(QStringLiteral("underline"), QStringLiteral("true"));
        w.writeAttribute(QStringLiteral("size"), QString::number(run.Size));
        w.writeAttribute(QStringLiteral("font"), xmlSafe(run.Font));
        if (!run.TextColor.IsBlack()) {
            w.writeAttribute(QStringLiteral("r"), QString::number(run.TextColor.red & 0xFF));
            w.writeAttribute(QStringLiteral("g"), QString::number(run.TextColor.green & 0xFF));
            w.writeAttribute(QStringLiteral("b"), QString::number(run.TextColor.blue & 0xFF));
        }
        writeRunText(w, xmlSafe(run.Text));
        w.writeEndElement();
    }
    w.writeEndElement();
    return out;
}

std::optional<StyledText> LoadStyledText(const QString& text) {
    if (!IsStyledTextXML(text))
        return std::nullopt;
    if (auto stored = StoredFormReader(text).Read())
        return stored;

    QXmlStreamReader r(text);
    StyledText styled;
    bool rootSeen = false, rootMatches = false;
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!rootSeen) {
            rootSeen = true;
            rootMatches = fw::TextEquals(r.name().toString(), kRoot);
            if (!rootMatches)
                continue; // read on: a malformed document counts as plain text
            // Children of the root.
            while (!r.atEnd()) {
                const auto t = r.readNext();
                if (t == QXmlStreamReader::EndElement)
                    break;
                if (t != QXmlStreamReader::StartElement)
                    continue;
                if (fw::TextEquals(r.name().toString(), kRun)) {
                    StyleRun run = runFromAttributes(r.attributes());
                    readRunBody(r, run);
                    styled.AppendStyleRun(run);
                } else {
                    r.skipCurrentElement();
                }
            }
        }
    }
    if (r.hasError() || !rootSeen) {
        StyleRun plain;
        plain.Text = text;
        StyledText asPlain;
        asPlain.AppendStyleRun(plain);
        return asPlain;
    }
    if (!rootMatches)
        return std::nullopt;
    return styled;
}

} // namespace AVMethods
