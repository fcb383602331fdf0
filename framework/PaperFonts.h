#pragma once
#include <QFont>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace fw {

// The program's own fonts, which paper takes ahead of whatever else the system would fall back to:
// "Liberation Sans" (the UI family), then "IPAexGothic" for Japanese. Only what neither draws comes
// from the system's fonts, so a report prints, and reads back, the same on every machine.
inline QStringList PaperFallbackFamilies() {
    return {QStringLiteral("Liberation Sans"), QStringLiteral("IPAexGothic")};
}

// The family (empty: the first of the program's) followed by the program's.
inline QStringList WithPaperFallbacks(const QString& family) {
    const QStringList own = PaperFallbackFamilies();
    QStringList families{family.isEmpty() ? own.first() : family};
    for (const QString& f : own)
        if (!families.contains(f, Qt::CaseInsensitive))
            families << f;
    return families;
}

inline QFont WithPaperFallbacks(QFont font) {
    font.setFamilies(WithPaperFallbacks(font.families().value(0, font.family())));
    return font;
}

// Every run of the document, and its default font, with the program's fonts after its own.
void UsePaperFallbacks(QTextDocument& document);

} // namespace fw
