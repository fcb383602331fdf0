#include "ui/texts/ArdvelsTexts.h"
#include "ui/texts/DialogStrings.h"
#include "ui/texts/LocalizedTexts.h"
#include "ui/texts/Strings.h"

// Each constant asks for its text on every call and keeps nothing, so a window built after the
// language changes shows the new texts.
#define ARDVELS_TEXT(owner, name, text)                                                                                \
    QString name() {                                                                                                   \
        return LocalizedTexts::Lookup(QStringLiteral(#owner "." #name), QString::fromUtf8(text));                      \
    }

namespace Strings {
#include "ui/texts/StringsCommon.inc"
#include "ui/texts/StringsForms.inc"
#include "ui/texts/StringsMenus.inc"
#include "ui/texts/StringsStatusUsers.inc"
} // namespace Strings

namespace DialogStrings {
#include "ui/texts/DialogStrings.inc"
} // namespace DialogStrings

namespace ArdvelsTexts {
#include "ui/texts/ArdvelsTexts.inc"
} // namespace ArdvelsTexts

#undef ARDVELS_TEXT
