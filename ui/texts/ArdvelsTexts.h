#pragma once
#include <QString>

// The application class's own two captions, kFileQuit and kEditClear. They live in a namespace of
// their own so the application class stays free to be named Ardvels; their keys keep the owner
// "Ardvels" ("Ardvels.kFileQuit").
namespace ArdvelsTexts {
#define ARDVELS_TEXT(owner, name, text) QString name();
#include "ui/texts/ArdvelsTexts.inc"
#undef ARDVELS_TEXT
} // namespace ArdvelsTexts
