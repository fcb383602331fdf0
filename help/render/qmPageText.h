#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>

// Preparing a page's text before it is parsed: its background colour, the character entities,
// and whether a font is installed.
class qmPageText {
public:
    // The bgcolor of the first body tag, or white.
    static QColor ParseBodyPage(const QString& text);
    static QString ConvertEntities(const QString& text);
    static bool FontCheck(const QString& fontName);
    // Tests pin the list of installed families; nullopt goes back to the system's list.
    static void SetInstalledFamilies(std::optional<QStringList> families);
    // The six characters from the third after the "=" of attr in tag, read as RRGGBB; nullopt
    // when tag has no attr.
    static std::optional<QColor> AttributeColor(const QString& tag, const QString& attr);
    // The text of the first "<body" tag up to its ">" (the rest of text when it has none).
    static std::optional<QString> BodyTag(const QString& text);
};
