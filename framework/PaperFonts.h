#pragma once
#include <QFont>
#include <QFontInfo>
#include <QHash>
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

// The family (empty: the first of the program's) followed by the program's. A name the system
// draws with another family ("Times" with "Nimbus Roman") goes in as that one: in a list a name
// without a font of its own is passed over for the next.
inline QStringList WithPaperFallbacks(const QString& family) {
    const QStringList own = PaperFallbackFamilies();
    static QHash<QString, QString> drawnAs;
    auto drawn = drawnAs.constFind(family);
    if (drawn == drawnAs.cend())
        drawn = drawnAs.insert(family, family.isEmpty() ? own.first() : QFontInfo(QFont(family)).family());
    QStringList families{*drawn};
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
