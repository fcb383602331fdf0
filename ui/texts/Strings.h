#pragma once
#include <QString>

// Captions: menu titles and items, window titles, labels, buttons, list headings, tab and
// toolbar captions. Each call looks its text up afresh under "Strings.<name>".
namespace Strings {
#define ARDVELS_TEXT(owner, name, text) QString name();
#include "ui/texts/StringsCommon.inc"
#include "ui/texts/StringsForms.inc"
#include "ui/texts/StringsMenus.inc"
#include "ui/texts/StringsStatusUsers.inc"
#undef ARDVELS_TEXT
} // namespace Strings
