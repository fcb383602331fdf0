#include "framework/GlyphOccurrences.h"

#include "framework/GlyphReadings.h"

#include <QGlyphRun>
#include <QSet>
#include <QTextLayout>
#include <QVector>

#include <map>

namespace fw {
namespace {

// A character of a text: where it stands and how many units it takes.
struct Point {
    qsizetype at;
    int length;
    char32_t code;
};

QList<Point> pointsOf(const QString& text) {
    QList<Point> points;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate();
        points.append(
            {i, pair ? 2 : 1, pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode()});
        i += pair ? 1 : 0;
    }
    return points;
}

struct Drawn {
    QRawFont font;
    quint32 glyph = 0;
};

// The font and glyph that draw each of the points of text, laid out as the print lays it out.
QList<Drawn> drawnAt(const QString& text, const QFont& font, const QList<Point>& points) {
    QTextLayout layout(text, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    QList<Drawn> drawn;
    for (const Point& p : points) {
        Drawn d;
        // The line's runs alone: the whole layout's would take as long as the text for each point.
        const QTextLine line = layout.lineForTextPosition(int(p.at));
        for (const QGlyphRun& run : line.glyphRuns(int(p.at), p.length))
            if (!run.glyphIndexes().isEmpty()) {
                d = {run.rawFont(), run.glyphIndexes().first()};
                break;
            }
        drawn.append(d);
    }
    return drawn;
}

quint16 be16(const QByteArray& b, qsizetype at) {
    return at + 2 <= b.size() ? quint16(uchar(b[at]) << 8 | uchar(b[at + 1])) : 0;
}

} // namespace

void GlyphOccurrences::Add(const QString& text, const QFont& font) {
    const QString key = font.key();
    // By paragraph, as the print lays text out; only text a font might not tell apart: plain ASCII is
    // always its own glyph's first character.
    qsizetype from = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size();
        if (!end && text.at(i) != QLatin1Char('\r') && text.at(i) != QLatin1Char('\n') &&
            text.at(i) != QChar::ParagraphSeparator && text.at(i) != QChar::LineSeparator)
            continue;
        const QStringView paragraph = QStringView(text).sliced(from, i - from);
        from = i + 1;
        if (std::all_of(paragraph.cbegin(), paragraph.cend(), [](QChar c) { return c.unicode() < 0x80; }))
            continue;
        if (!m_fonts.contains(key))
            m_fonts.insert(key, font);
        m_pieces.append({paragraph.toString(), key});
    }
}

PrintedGlyphs GlyphOccurrences::Found() const {
    // Every character once in each font it was printed in: which font draws it with which glyph.
    struct Face {
        QRawFont font;
        std::map<quint32, QSet<char32_t>> glyphs; // glyph -> the printed characters drawn with it
    };
    QHash<QString, Face> faces;          // by keyOf
    QHash<QString, QSet<char32_t>> seen; // font key -> characters
    struct Seen {
        char32_t code;
        QString face;
        quint32 glyph;
    };
    QHash<QString, QList<Seen>> drawnIn; // font key -> how its characters were drawn
    for (const Piece& piece : m_pieces) {
        QSet<char32_t>& done = seen[piece.fontKey];
        QString fresh;
        for (const Point& p : pointsOf(piece.text))
            if (p.code >= 0x80 && !done.contains(p.code)) {
                done.insert(p.code);
                fresh += piece.text.mid(p.at, p.length);
            }
        // In short pieces: each character is drawn by the first font that has it, whatever its neighbours.
        const QList<Point> all = pointsOf(fresh);
        for (qsizetype chunk = 0; chunk < all.size(); chunk += 200) {
            const QList<Point> part = all.mid(chunk, 200);
            const QString text = fresh.mid(part.first().at, part.last().at + part.last().length - part.first().at);
            const QList<Point> points = pointsOf(text);
            const QList<Drawn> drawn = drawnAt(text, m_fonts.value(piece.fontKey), points);
            for (qsizetype i = 0; i < points.size(); ++i) {
                if (!drawn[i].font.isValid())
                    continue;
                const QString faceKey = GlyphReadings::FaceKey(drawn[i].font);
                Face& face = faces[faceKey];
                face.font = drawn[i].font;
                drawnIn[piece.fontKey].append({points[i].code, faceKey, drawn[i].glyph});
                face.glyphs[drawn[i].glyph].insert(points[i].code);
            }
        }
    }
    // The glyphs that do not tell their characters, with what the file's map may name them as.
    QHash<QString, QHash<quint32, QString>> unclear; // face -> glyph -> readings
    QHash<QString, QSet<char32_t>> candidates;       // font key -> characters to follow
    for (auto face = faces.cbegin(); face != faces.cend(); ++face) {
        QHash<quint32, char16_t> lowest;
        for (const auto& [glyph, chars] : face->glyphs) {
            const bool beyond = std::any_of(chars.cbegin(), chars.cend(), [](char32_t c) { return c > 0xFFFF; });
            if (glyph != 0 && chars.size() < 2 && !beyond)
                continue;
            QString readings;
            if (glyph == 0) {
                readings = QString(QChar(u'\0'));
            } else {
                if (lowest.isEmpty())
                    lowest = GlyphReadings::LowestOfGlyphs(face->font);
                if (const char16_t first = lowest.value(glyph, 0))
                    readings.append(QChar(first));
                for (const char32_t c : chars)
                    if (c <= 0xFFFF && !readings.contains(QChar(char16_t(c))))
                        readings.append(QChar(char16_t(c)));
                // Shared with a character of ASCII: read as that one, which says the same.
                if (std::any_of(readings.cbegin(), readings.cend(), [](QChar c) { return c.unicode() < 0x80; }))
                    continue;
            }
            unclear[face.key()].insert(glyph, readings);
        }
    }
    if (unclear.isEmpty())
        return {};
    for (auto font = drawnIn.cbegin(); font != drawnIn.cend(); ++font)
        for (const Seen& s : font.value())
            if (unclear.value(s.face).contains(s.glyph))
                candidates[font.key()].insert(s.code);
    // Every place such a glyph is printed at, in order, as the print lays out its text.
    PrintedGlyphs found;
    QHash<QString, QByteArray> names;
    for (const Piece& piece : m_pieces) {
        const QSet<char32_t> followed = candidates.value(piece.fontKey);
        if (followed.isEmpty())
            continue;
        QList<Point> points;
        for (const Point& p : pointsOf(piece.text))
            if (followed.contains(p.code))
                points.append(p);
        if (points.isEmpty())
            continue;
        const QList<Drawn> drawn = drawnAt(piece.text, m_fonts.value(piece.fontKey), points);
        for (qsizetype i = 0; i < points.size(); ++i) {
            if (!drawn[i].font.isValid())
                continue;
            const QString face = GlyphReadings::FaceKey(drawn[i].font);
            const auto glyphs = unclear.constFind(face);
            if (glyphs == unclear.cend() || !glyphs->contains(drawn[i].glyph))
                continue;
            auto name = names.constFind(face);
            if (name == names.cend())
                name = names.insert(face, PostScriptName(drawn[i].font));
            found[*name].append(
                {drawn[i].glyph, piece.text.mid(points[i].at, points[i].length), glyphs->value(drawn[i].glyph)});
        }
    }
    return found;
}

QByteArray GlyphOccurrences::PostScriptName(const QRawFont& font) {
    // The font's name table: its PostScript name (name 6), in UTF-16 or in the Mac's single bytes.
    const QByteArray table = font.fontTable("name");
    const quint16 count = be16(table, 2), strings = be16(table, 4);
    QByteArray single;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 6 + qsizetype(i) * 12;
        const quint16 platform = be16(table, record), nameId = be16(table, record + 6);
        const quint16 length = be16(table, record + 8), offset = be16(table, record + 10);
        if (nameId != 6 || qsizetype(strings) + offset + length > table.size())
            continue;
        const QByteArray raw = table.mid(qsizetype(strings) + offset, length);
        if (platform == 3 || platform == 0) {
            QByteArray name;
            for (qsizetype j = 1; j < raw.size(); j += 2)
                name.append(raw[j]);
            return name;
        }
        single = raw;
    }
    if (!single.isEmpty())
        return single;
    return font.familyName().remove(QLatin1Char(' ')).toLatin1();
}

} // namespace fw
