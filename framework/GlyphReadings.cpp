/*
 * Works out which printed characters share a glyph with a lower one. Add() gathers the characters
 * and, by laying them out, the fonts that really drew them; Readings() then asks each font for the
 * glyphs of all printed characters and looks up the lowest character of each glyph. ASCII and
 * surrogates are left out of the gathering, so only characters of the basic plane are followed.
 */
#include "framework/GlyphReadings.h"

#include <QFont>
#include <QGlyphRun>
#include <QTextLayout>
#include <QVector>

namespace fw {

QHash<quint32, char16_t> GlyphReadings::LowestOfGlyphs(const QRawFont& font) {
    QString all;
    all.reserve(0x10000);
    // Ascending order makes the first character met for a glyph its lowest. Surrogates are skipped
    // because a pair would give one glyph for two units, and glyphs[i] would no longer belong to
    // all[i].
    for (char32_t c = 1; c < 0x10000; ++c)
        if (!QChar::isSurrogate(c))
            all.append(QChar(char16_t(c)));
    const QVector<quint32> glyphs = font.glyphIndexesForString(all);
    QHash<quint32, char16_t> lowest;
    // Glyph 0 stands for a character the font lacks, so it names nothing.
    for (qsizetype i = 0; i < glyphs.size() && i < all.size(); ++i)
        if (glyphs[i] != 0 && !lowest.contains(glyphs[i]))
            lowest.insert(glyphs[i], all.at(i).unicode());
    return lowest;
}

QString GlyphReadings::FaceKey(const QRawFont& font) {
    return font.familyName() + QLatin1Char('/') + font.styleName() + QLatin1Char('/') +
           QString::number(int(font.weight())) + QLatin1Char('/') + QString::number(int(font.style()));
}

void GlyphReadings::Add(const QString& text, const QFont& font) {
    addText(text);
    // Only characters not yet laid out in this font: a long report repeats the same few thousand.
    QSet<char16_t>& seen = m_laidOut[font.key()];
    QString fresh;
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && !c.isSurrogate() && !seen.contains(c.unicode())) {
            seen.insert(c.unicode());
            fresh.append(c);
        }
    if (fresh.isEmpty())
        return;
    QTextLayout layout(fresh, font);
    layout.beginLayout();
    // Glyph runs exist only for lines that were created; no width is set because only the fonts
    // matter.
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        addFont(run.rawFont());
}

void GlyphReadings::addText(const QString& text) {
    for (const QChar c : text)
        if (c.unicode() >= 0x80 && !c.isSurrogate())
            m_printed.insert(c.unicode());
}

void GlyphReadings::addFont(const QRawFont& font) {
    if (!font.isValid())
        return;
    const QString key = FaceKey(font);
    if (!m_fontKeys.contains(key)) {
        m_fontKeys.insert(key);
        m_fonts.append(font);
    }
}

QHash<char16_t, char16_t> GlyphReadings::Readings() const {
    QHash<char16_t, char16_t> readings;
    if (m_printed.isEmpty())
        return readings;
    QString printed;
    for (const char16_t c : m_printed)
        printed.append(QChar(c));
    for (const QRawFont& font : m_fonts) {
        const QVector<quint32> glyphs = font.glyphIndexesForString(printed);
        QHash<quint32, char16_t> lowest;
        for (qsizetype i = 0; i < glyphs.size() && i < printed.size(); ++i) {
            if (glyphs[i] == 0)
                continue;
            // Built at most once for a font, and only if it has a printed character, since it
            // walks the whole basic plane.
            if (lowest.isEmpty())
                lowest = LowestOfGlyphs(font);
            const char16_t read = lowest.value(glyphs[i], 0);
            const char16_t c = printed.at(i).unicode();
            // With 日 (U+65E5) printed and U+2F47 the lowest on its glyph, the entry is U+2F47 ->
            // U+65E5. It is left out if U+2F47 was printed as well, and an entry already made by
            // an earlier font stays.
            if (read != 0 && read != c && read >= 0x80 && !m_printed.contains(read) && !readings.contains(read))
                readings.insert(read, c);
        }
    }
    return readings;
}

} // namespace fw
