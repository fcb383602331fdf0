/*
 * Moves through the history by index: going back raises HistoryNum towards the oldest page at
 * Upper() - 1, going forward lowers it towards 0.
 */
#include "help/viewer/HelpHistory.h"

std::optional<QString> HelpHistory::BackStep() {
    const int u = Upper();
    if (HistoryNum == u - 1)
        return HistoryFile.value(HistoryNum);
    if (HistoryNum < u - 1)
        return HistoryFile.value(++HistoryNum);
    // With only the empty entry, Upper() is 0 and index 0 lies above -1.
    return std::nullopt;
}

std::optional<QString> HelpHistory::NextStep() {
    if (HistoryNum == 0)
        return HistoryFile.value(0);
    if (HistoryNum > 0)
        return HistoryFile.value(--HistoryNum);
    return std::nullopt;
}

HelpHistory::Look HelpHistory::BackLook() const {
    const int u = Upper();
    if (HistoryNum == u - 1)
        return Look::Disabled;
    if (HistoryNum < u - 1)
        return Look::Enabled;
    return Look::Keep;
}
