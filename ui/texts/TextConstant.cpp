/*
 * Gives a text constant its key and its current text, and lists the constants in one table
 * generated from the .inc files.
 */
#include "TextConstant.h"
#include "LocalizedTexts.h"

QString TextConstant::Key() const {
    // Must match the key built in the lookup functions, as in "Strings.FileStr".
    return QString::fromLatin1(owner) + u'.' + QString::fromLatin1(name);
}

QString TextConstant::DefaultText() const {
    return QString::fromUtf8(defaultUtf8);
}

QString TextConstant::Text() const {
    return LocalizedTexts::Lookup(Key(), DefaultText());
}

const std::vector<TextConstant>& AllTextConstants() {
    // Each .inc entry becomes one row here; a new .inc file has to be added to this list as well.
    static const std::vector<TextConstant> all = {
#define ARDVELS_TEXT(owner, name, text) {#owner, #name, text},
#include "ui/texts/ArdvelsTexts.inc"
#include "ui/texts/DialogStrings.inc"
#include "ui/texts/StringsCommon.inc"
#include "ui/texts/StringsForms.inc"
#include "ui/texts/StringsMenus.inc"
#include "ui/texts/StringsStatusUsers.inc"
#undef ARDVELS_TEXT
    };
    return all;
}
