#pragma once
#include <QString>
#include <functional>

// Every text the toolbar kit shows by itself. Each call looks its key up afresh
// ("DWToolbarLocalization.<name>") and falls back to the English default.
namespace DWToolbarLocalization {

QString lang_BigIconsAndText();
QString lang_SmallIconsAndText();
QString lang_BigIcons();
QString lang_SmallIcons();
QString lang_TextOnly();
QString lang_Customize();
QString lang_Separator();
QString lang_FixedSpace();
QString lang_DynamicSpace();
QString lang_CustomizeToolbarTitle();
QString lang_DisplayMode();

// The lookup of localized texts: (key, default) -> text. Empty restores the built-in lookup, which
// asks the application's installed translators. Returns the previous lookup.
using Lookup = std::function<QString(const QString& key, const QString& defaultText)>;
Lookup SetLookup(Lookup lookup);

} // namespace DWToolbarLocalization
