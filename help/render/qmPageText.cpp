/*
 * Reads the background colour out of raw page text, replaces character entities and looks up font
 * families. For the colour, BodyTag cuts out the tag, AttributeColor reads the digits from it, and
 * ParseBodyPage falls back to white when either finds nothing. The font lookup is separate from
 * the text and depends on one list shared by the whole program, which stays pinned until it is set
 * again.
 */
#include "help/render/qmPageText.h"

#include "help/render/qmTextOps.h"

#include <QFontDatabase>

namespace {

struct Entity {
    char32_t code;
    const char* name;
    // For "eacute" and "Eacute" the case picks the letter, so those must match exactly; "&COPY;"
    // can only mean one character.
    bool anyCase; // names without a twin that differs only in letter case
};

const Entity kEntities[] = {
    {34, "quot", true},     {174, "reg", true},     {169, "copy", true},    {8482, "trade", true},
    {163, "pound", true},   {162, "cent", true},    {8364, "euro", true},   {176, "deg", true},
    {165, "yen", true},     {8212, "mdash", true},  {192, "Agrave", false}, {193, "Aacute", false},
    {194, "Acirc", false},  {195, "Atilde", false}, {196, "Auml", false},   {197, "Aring", false},
    {224, "agrave", false}, {225, "aacute", false}, {226, "acirc", false},  {227, "atilde", false},
    {228, "auml", false},   {229, "aring", false},  {199, "Ccedil", false}, {231, "ccedil", false},
    {200, "Egrave", false}, {201, "Eacute", false}, {202, "Ecirc", false},  {203, "Euml", false},
    {232, "egrave", false}, {233, "eacute", false}, {234, "ecirc", false},  {235, "euml", false},
    {204, "Igrave", false}, {205, "Iacute", false}, {206, "Icirc", false},  {207, "Iuml", false},
    {236, "igrave", false}, {237, "iacute", false}, {238, "icirc", false},  {239, "iuml", false},
    {209, "Ntilde", false}, {241, "ntilde", false}, {210, "Ograve", false}, {211, "Oacute", false},
    {212, "Ocirc", false},  {213, "Otilde", false}, {214, "Ouml", false},   {242, "ograve", false},
    {243, "oacute", false}, {244, "ocirc", false},  {245, "otilde", false}, {246, "ouml", false},
    {217, "Ugrave", false}, {218, "Uacute", false}, {219, "Ucirc", false},  {220, "Uuml", false},
    {249, "ugrave", false}, {250, "uacute", false}, {251, "ucirc", false},  {252, "uuml", false},
    {221, "Yacute", false}, {376, "Yuml", false},   {253, "yacute", false}, {255, "yuml", false},
    {223, "szlig", true},   {161, "iexcl", true},   {191, "iquest", true},  {339, "oelig", false},
    {338, "OElig", false},  {230, "aelig", false},  {198, "AElig", false},
};

std::optional<QStringList>& PinnedFamilies() {
    static std::optional<QStringList> families;
    return families;
}

} // namespace

// Ampersand, angle brackets and the no-break space are not in the table and stay encoded here;
// qmItemText decodes them in its own text, so an escaped "<" does not turn into mark-up before the
// page is parsed.
QString qmPageText::ConvertEntities(const QString& text) {
    QString s = text;
    for (const Entity& e : kEntities) {
        const QString ch = QString::fromUcs4(&e.code, 1);
        // Both spellings give the same character: "&#233;" and "&eacute;" become one letter. The
        // closing semicolon is required.
        s.replace(QStringLiteral("&#%1;").arg(quint32(e.code)), ch);
        s.replace(QStringLiteral("&%1;").arg(QLatin1String(e.name)), ch,
                  e.anyCase ? Qt::CaseInsensitive : Qt::CaseSensitive);
    }
    return s;
}

std::optional<QString> qmPageText::BodyTag(const QString& text) {
    const int at = qmTextOps::InStr(1, text, QStringLiteral("<body"));
    if (at == 0)
        return std::nullopt;
    const int end = qmTextOps::InStr(at, text, QStringLiteral(">"));
    // Positions count from 1 and 0 means not found. In "x<body>" the tag starts at 2 and ">" is at
    // 7, so five characters are taken and the ">" is left out.
    return end == 0 ? qmTextOps::Mid(text, at) : qmTextOps::Mid(text, at, end - at);
}

std::optional<QColor> qmPageText::AttributeColor(const QString& tag, const QString& attr) {
    const int at = qmTextOps::InStr(1, tag, attr);
    if (at == 0)
        return std::nullopt;
    // attr ends with "="; the two characters after it are normally a quote and "#".
    return qmTextOps::ColorValue(qmTextOps::Mid(tag, at + int(attr.size()) + 2, 6));
}

QColor qmPageText::ParseBodyPage(const QString& text) {
    const QColor white(255, 255, 255);
    const std::optional<QString> tag = BodyTag(text);
    if (!tag)
        return white;
    return AttributeColor(*tag, QStringLiteral("bgcolor=")).value_or(white);
}

void qmPageText::SetInstalledFamilies(std::optional<QStringList> families) {
    PinnedFamilies() = std::move(families);
}

bool qmPageText::FontCheck(const QString& fontName) {
    // A pinned empty list still counts as pinned: then no font is found, and the system is not
    // asked.
    const QStringList families = PinnedFamilies() ? *PinnedFamilies() : QFontDatabase::families();
    for (const QString& f : families)
        if (f.compare(fontName, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
