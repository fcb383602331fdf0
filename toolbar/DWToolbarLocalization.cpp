/*
 * Supplies the toolbar kit's captions by key. A replaceable lookup function is asked first;
 * without one the application's translators are used, with the English text as fallback. Since
 * nothing is cached, a new lookup or translator takes effect at the next call.
 */
#include "DWToolbarLocalization.h"

#include <QCoreApplication>

namespace DWToolbarLocalization {
namespace {

Lookup& lookup() {
    static Lookup l;
    return l;
}

QString text(const char* name, const char* defaultText) {
    const QString key = QStringLiteral("DWToolbarLocalization.") + QLatin1String(name);
    const QString def = QString::fromUtf8(defaultText);
    if (lookup())
        return lookup()(key, def);
    const QByteArray keyBytes = key.toUtf8();
    const QString found = QCoreApplication::translate("DWToolbarLocalization", keyBytes.constData());
    // Qt's translate returns its source text when no translator knows it, so getting the key back
    // means that there is no translation.
    return found == key ? def : found;
}

} // namespace

QString lang_BigIconsAndText() {
    return text("lang_BigIconsAndText", "Icons and text");
}
QString lang_SmallIconsAndText() {
    return text("lang_SmallIconsAndText", "Small icons and text");
}
QString lang_BigIcons() {
    return text("lang_BigIcons", "Icons");
}
QString lang_SmallIcons() {
    return text("lang_SmallIcons", "Small icons");
}
QString lang_TextOnly() {
    return text("lang_TextOnly", "Text only");
}
QString lang_Customize() {
    return text("lang_Customize", "Customize...");
}
QString lang_Separator() {
    return text("lang_Separator", "Separator");
}
QString lang_FixedSpace() {
    return text("lang_FixedSpace", "Fixed Space");
}
QString lang_DynamicSpace() {
    return text("lang_DynamicSpace", "Dynamic Space");
}
QString lang_CustomizeToolbarTitle() {
    return text("lang_CustomizeToolbarTitle", "Customize Toolbar  :");
}
QString lang_DisplayMode() {
    return text("lang_DisplayMode", "Display Mode :");
}

Lookup SetLookup(Lookup l) {
    // Moved out before the new function is stored, so a caller can put the previous lookup back
    // later.
    Lookup previous = std::move(lookup());
    lookup() = std::move(l);
    return previous;
}

} // namespace DWToolbarLocalization
