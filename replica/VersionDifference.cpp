/*
 * Finds the stretch where two texts differ by trimming the start and the end they share, then cuts
 * a short quoted passage around it for each side. The constructor does all of this and keeps
 * finished strings, which Lines only puts together. Offsets count QString's UTF-16 units, and both
 * trims are drawn back to boundaries valid in both texts, so the start of the difference is a
 * proper cut in either.
 */
#include "replica/VersionDifference.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace {

// Characters shown before the first difference, and from it on.
constexpr qsizetype kBefore = 40;
constexpr qsizetype kFrom = 90;
// How far a cut looks for a space, so that it falls between words.
constexpr qsizetype kWordReach = 16;

bool atBoundary(QTextBoundaryFinder& finder, qsizetype at) {
    finder.setPosition(at);
    return finder.isAtBoundary();
}

// Moves a cut back to where both texts have a boundary between characters as a person sees them.
qsizetype alignBack(QTextBoundaryFinder& a, QTextBoundaryFinder& b, qsizetype at, qsizetype offsetA = 0,
                    qsizetype offsetB = 0) {
    // If one text has e with a combining acute and the other e with a combining grave, the scan
    // stops at 1, between letter and mark, and this steps back to 0.
    while (at > 0 && !(atBoundary(a, at + offsetA) && atBoundary(b, at + offsetB)))
        --at;
    return at;
}

// Leaves out low surrogates, so a character stored as a surrogate pair counts once.
qsizetype codePoints(QStringView text) {
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (!text.at(i).isLowSurrogate())
            ++n;
    return n;
}

struct Passage {
    QString shown;
    qsizetype more = 0;
};

// The passage of one side around the difference at `from`, whose differing stretch is `length` long.
Passage passageOf(const QString& text, qsizetype from, qsizetype length) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = std::max<qsizetype>(0, from - kBefore);
    if (start > 0) {
        // Starts at a word where one begins near the cut.
        const qsizetype space = text.indexOf(QLatin1Char(' '), start);
        // The space must lie before the difference, so the start never passes it. With from at 100
        // the cut is at 60; a space at 66 moves it to 67, and with none before 76 it stays.
        if (space >= 0 && space < std::min(start + kWordReach, from))
            start = space + 1;
        while (start < from && !atBoundary(graphemes, start))
            ++start;
    }
    qsizetype end = std::min(text.size(), from + kFrom);
    if (end < text.size()) {
        const qsizetype space = text.lastIndexOf(QLatin1Char(' '), end);
        // Keeps part of the difference in view. With from at 100 in a long text the end is 190,
        // and only a space at 175 to 190 draws it back.
        if (space > from && space > end - kWordReach)
            end = space;
        while (end > from && !atBoundary(graphemes, end))
            --end;
    }
    Passage p;
    p.shown = text.mid(start, end - start).simplified();
    if (start > 0)
        p.shown.prepend(QStringLiteral("…"));
    if (end < text.size())
        p.shown.append(QStringLiteral("…"));
    p.shown = QLatin1Char('"') + p.shown + QLatin1Char('"');
    p.more = codePoints(QStringView(text).mid(from, std::max<qsizetype>(0, length - (end - from))));
    return p;
}

} // namespace

VersionDifference::VersionDifference(const std::optional<QString>& here, const std::optional<QString>& there) {
    // A deleted side is compared as empty text, so the whole of the other side differs.
    const QString a = here.value_or(QString()), b = there.value_or(QString());
    QTextBoundaryFinder fa(QTextBoundaryFinder::Grapheme, a), fb(QTextBoundaryFinder::Grapheme, b);
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype first = 0;
    while (first < shorter && a.at(first) == b.at(first))
        ++first;
    first = alignBack(fa, fb, first);
    // The end both share, not reaching into the start they share.
    qsizetype last = 0;
    // The limit keeps the two trims from overlapping. For "aa" and "aaa" the start takes 2, which
    // leaves 0 for the end and lengths of 0 and 1; without it the first length would be negative.
    while (last < shorter - first && a.at(a.size() - 1 - last) == b.at(b.size() - 1 - last))
        ++last;
    while (last > 0 && !(atBoundary(fa, a.size() - last) && atBoundary(fb, b.size() - last)))
        --last;
    const qsizetype lengthA = a.size() - last - first, lengthB = b.size() - last - first;
    const auto side = [&](const std::optional<QString>& version, const QString& text, qsizetype length,
                          qsizetype* more) {
        if (!version)
            return QStringLiteral("(deleted)");
        // Text of nothing but white space is shown as empty too. Neither early return touches the
        // count, which stays 0.
        if (text.trimmed().isEmpty())
            return QStringLiteral("(empty)");
        const Passage p = passageOf(text, std::min(first, text.size()), length);
        *more = p.more;
        return p.shown;
    };
    m_here = side(here, a, lengthA, &m_moreHere);
    m_there = side(there, b, lengthB, &m_moreThere);
    // Styles are not passed in, so identical texts are taken to differ in style. A deleted side
    // gets no note, even against an empty text.
    if (here && there && a.simplified() == b.simplified())
        m_note = a == b ? QStringLiteral("the same text on both sides: only its styles differ")
                        : QStringLiteral("they differ only in spaces or line breaks");
}

QStringList VersionDifference::Lines() const {
    QStringList lines{QStringLiteral("here: ") + m_here, QStringLiteral("in the replica: ") + m_there};
    // A note takes the place of the counts.
    if (!m_note.isEmpty()) {
        lines << QStringLiteral("(") + m_note + QStringLiteral(")");
    } else if (m_moreHere > 0 || m_moreThere > 0) {
        const auto differ = [](qsizetype n) {
            return n == 1 ? QStringLiteral("1 more character differs")
                          : QStringLiteral("%1 more characters differ").arg(n);
        };
        // Only the first count is spelled out: 1 and 30 give "(1 more character differs here, 30
        // in the replica)".
        if (m_moreHere > 0 && m_moreThere > 0)
            lines << QStringLiteral("(%1 here, %2 in the replica)").arg(differ(m_moreHere)).arg(m_moreThere);
        else if (m_moreHere > 0)
            lines << QStringLiteral("(%1 here)").arg(differ(m_moreHere));
        else
            lines << QStringLiteral("(%1 in the replica)").arg(differ(m_moreThere));
    }
    return lines;
}
