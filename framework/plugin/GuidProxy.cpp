/*
 * Calls the plug-in table's GenerateGUID entry and adopts the returned string, giving empty text
 * when the entry is absent.
 */
#include "GuidProxy.h"
#include "HostString.h"
#include "PluginEntryTable.h"

namespace fw {

QString GenerateGUID(bool formatted) {
    auto f = PluginEntries().Function<ArdvelsString* (*)(uint8_t)>(PluginEntry::GenerateGUID);
    if (!f)
        return {};
    return HostString::Adopt(f(formatted ? 1 : 0)).Text();
}

} // namespace fw
