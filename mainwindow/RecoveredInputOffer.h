#pragma once
#include "app/store/InputRecoveryFile.h"

#include <QString>

namespace fw {
struct MessageDialogSpec;
}

// The start's offer of what the recovery file beside the open database keeps: each entry in turn,
// to open in a window of its own, copy to the clipboard or discard.
namespace RecoveredInputOffer {

// "Recovered Input": the form, the task and the time of one entry.
fw::MessageDialogSpec Question(const InputRecovery::RecoveredInput& input);
// The entry as one text for the clipboard: its form, task and time above what was typed.
QString ClipboardText(const InputRecovery::RecoveredInput& input);
// Asks about every entry of the file beside the open database; nothing when there is none.
void Offer();

} // namespace RecoveredInputOffer
