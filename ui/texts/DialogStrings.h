#pragma once
#include <QString>

// Messages of the message boxes. Each call looks its text up afresh under "DialogStrings.<name>".
namespace DialogStrings {
#define ARDVELS_TEXT(owner, name, text) QString name();
#include "ui/texts/DialogStrings.inc"
#undef ARDVELS_TEXT
} // namespace DialogStrings
