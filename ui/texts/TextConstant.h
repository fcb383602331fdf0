#pragma once
#include <QString>
#include <vector>

// One localizable text: its owner ("Strings", "DialogStrings" or "Ardvels"), its name and its
// default text. Translators and tests list them all through AllTextConstants().
struct TextConstant {
    const char* owner;
    const char* name;
    const char* defaultUtf8;

    QString Key() const;         // "owner.name", the name a localized text is filed under
    QString DefaultText() const; // decoded from UTF-8 unchanged
    QString Text() const;        // the localized text, else the default
};

// Every constant in table order: the Strings captions, the DialogStrings messages, then the
// application class's two.
const std::vector<TextConstant>& AllTextConstants();
