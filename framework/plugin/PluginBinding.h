#pragma once
#include "framework/plugin/PluginEntryTable.h"

namespace fw {

// Binds the table from the host. When a member is missing, shows which library lacks which member
// and returns the exit status the program ends with (non-zero); 0 when every member is bound.
// Calling a member that was never bound would crash the program later, far from the cause.
int BindPluginEntries(const PluginHost& host, PluginEntryTable& table);

// The message shown for the missing members; empty when none is missing.
QString MissingMembersMessage(const PluginHost& host, const PluginEntryTable& table);

} // namespace fw
