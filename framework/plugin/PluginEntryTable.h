#pragma once
#include "framework/plugin/PluginHost.h"

#include <array>

namespace fw {

// Positions in the program's table of plug-in members, in the table's fixed order.
enum class PluginEntry : int {
    Reserved, // "_": nothing registers it
    SerpentInit,
    SerpentExit,
    SerpentConstructor,
    SerpentConstructorWithIV,
    SerpentEncrypt,
    SerpentDecrypt,
    SerpentFinishEncrypt,
    SerpentFinishDecrypt,
    SerpentPaddingBlockSize,
    GenerateGUID,
    LocaleComputerName,
    LocaleUserName,
    LocaleGMTDelta,
    LocaleDlsFlag,
    LocaleLatitude,
    LocaleLongitude,
    LocaleIsMetric,
    LocaleDayName,
    LocaleDayNameAbbrev,
    LocaleMonthName,
    LocaleMonthNameAbbrev,
    LocaleDateSeparator,
    LocaleDecimalPoint,
    LocaleThousandsSeparator,
    LocaleCurrencySymbol,
    LocaleCurrencySymbolLeads,
    LocaleCurrencyCode,
    LocaleTimeZoneName,
    SplitterAddControl,
    SplitterAddWindow,
    SplitterAddControlNoResize,
    SplitterAddWindowNoResize,
    SplitterAddUnmanagedControl,
    SplitterHasNext,
    SplitterGetNext,
    SplitterPeekNext,
    SplitterMoveFirst,
    SplitterNextIsBefore,
    SplitterDock,
    SplitterUndock,
    SplitterPositionGet,
    SplitterPositionSet,
    SplitterIsDockedGet,
    Count
};

struct PluginEntryText {
    const char* library; // the library expected to register the member
    const char* text;    // its lookup text, exactly as registered
};

// The plug-in members the program calls, bound once at start-up by their lookup texts. Every call
// of a plug-in member goes through its entry.
class PluginEntryTable {
public:
    static constexpr int kCount = int(PluginEntry::Count);
    static const std::array<PluginEntryText, kCount>& Texts();
    static const PluginEntryText& TextOf(PluginEntry e) { return Texts()[size_t(e)]; }

    // Fills every entry from the host; an entry the host does not know stays empty.
    void Bind(const PluginHost& host);
    // Entries that stayed empty, in table order ("_" is never among them).
    QList<PluginEntry> Missing() const;
    bool IsComplete() const { return m_bound && Missing().isEmpty(); }

    const PluginMember& Member(PluginEntry e) const { return m_entries[size_t(e)]; }
    template <class F> F Function(PluginEntry e) const { return reinterpret_cast<F>(Member(e).function); }

private:
    std::array<PluginMember, kCount> m_entries;
    bool m_bound = false;
};

// The program's one table.
PluginEntryTable& PluginEntries();

} // namespace fw
