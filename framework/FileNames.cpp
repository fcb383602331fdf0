#include "framework/FileNames.h"

#include <QTextBoundaryFinder>

namespace fw {
namespace {

qsizetype utf8Bytes(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
            bytes += 4;
            ++i;
        } else {
            bytes += 3;
        }
    }
    return bytes;
}

// The longest start of text, ending where a character ends, of at most maxBytes of UTF-8.
QString startWithin(const QString& text, qsizetype maxBytes) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    qsizetype fits = 0, bytes = 0;
    for (qsizetype end = characters.toNextBoundary(); end > 0; end = characters.toNextBoundary()) {
        bytes += utf8Bytes(QStringView(text).mid(fits, end - fits));
        if (bytes > maxBytes)
            break;
        fits = end;
    }
    return text.left(fits);
}

} // namespace

QString ShortenedFileName(const QString& name, qsizetype maxBytes) {
    if (utf8Bytes(name) <= maxBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString end = dot > 0 ? name.mid(dot) : QString();
    const qsizetype endBytes = utf8Bytes(end);
    // An extension that leaves no room for a name is no extension.
    if (endBytes >= maxBytes)
        return startWithin(name, maxBytes);
    return startWithin(name.left(name.size() - end.size()), maxBytes - endBytes) + end;
}

QString ProposedFileName(const QString& stem, const QString& suffix, const QString& fallback) {
    // A "/" made the save dialog take the ID for a folder and offer only what followed it.
    QString name;
    name.reserve(stem.size());
    for (const QChar c : stem)
        name +=
            c.category() == QChar::Other_Control || QStringLiteral("/\\:*?\"<>|").contains(c) ? QLatin1Char('-') : c;
    // Nothing but dots would name the folder itself or the one above it.
    if (name.trimmed().isEmpty() || name.count(QLatin1Char('.')) == name.size())
        name = fallback;
    const qsizetype suffixBytes = utf8Bytes(suffix);
    // A longer name was proposed and then refused when the file was made.
    if (suffixBytes < kFileNameBytes)
        name = startWithin(name, kFileNameBytes - suffixBytes);
    return name + suffix;
}

} // namespace fw
