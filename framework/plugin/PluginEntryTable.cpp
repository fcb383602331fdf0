/*
 * Maps fixed enum positions to lookup texts and keeps the member found for each. The texts are
 * static, while the entries are filled by one pass over the host and then read by position
 * wherever a plug-in function is called. Binding must therefore follow the loading of the
 * libraries and precede those calls. Position 0 is a placeholder that both binding and the missing
 * check skip.
 */
#include "PluginEntryTable.h"

namespace fw {

const std::array<PluginEntryText, PluginEntryTable::kCount>& PluginEntryTable::Texts() {
    // The row order must equal the order of PluginEntry, because the enum value is the index:
    // GenerateGUID is 10 and so is its row, counting "_" as 0. A swapped pair would still bind,
    // but calls would reach the wrong function through the wrong signature. The texts are matched
    // byte for byte, so spelling, spaces and commas count, "Formated" included. The endings ".Get"
    // and ".Set" are the ones the host adds for property accessors.
    static const std::array<PluginEntryText, kCount> texts = {{
        {"", "_"},
        {"Cryptel", "Serpent.__init"},
        {"Cryptel", "Serpent.__exit"},
        {"Cryptel", "Serpent.Serpent(key as String,keyType as Integer,mode as Integer)"},
        {"Cryptel", "Serpent.Serpent(key as String,keyType as Integer,mode as Integer,iv as String)"},
        {"Cryptel", "Serpent.Encrypt(data as String) as String"},
        {"Cryptel", "Serpent.Decrypt(data as String) as String"},
        {"Cryptel", "Serpent.FinishEncrypt() as String"},
        {"Cryptel", "Serpent.FinishDecrypt() as String"},
        {"Cryptel", "Serpent.PaddingBlockSize() as Integer"},
        {"Uidmint", "GenerateGUID(Formated as Boolean) as String"},
        {"Regionkit", "LocaleInfo.ComputerName() as String"},
        {"Regionkit", "LocaleInfo.UserName(useShortName as Boolean) as String"},
        {"Regionkit", "LocaleInfo.LocationGMTDelta as Integer"},
        {"Regionkit", "LocaleInfo.LocationDlsFlag as Boolean"},
        {"Regionkit", "LocaleInfo.LocationLatitude as Double"},
        {"Regionkit", "LocaleInfo.LocationLongitude as Double"},
        {"Regionkit", "LocaleInfo.IsMetric as Boolean"},
        {"Regionkit", "LocaleInfo.DayName(dayNumber as Integer) as String"},
        {"Regionkit", "LocaleInfo.DayNameAbbrev(dayNumber as Integer) as String"},
        {"Regionkit", "LocaleInfo.MonthName(monthNumber as Integer) as String"},
        {"Regionkit", "LocaleInfo.MonthNameAbbrev(monthNumber as Integer) as String"},
        {"Regionkit", "LocaleInfo.DateSeparator() as String"},
        {"Regionkit", "LocaleInfo.DecimalPoint() as String"},
        {"Regionkit", "LocaleInfo.ThousandsSeparator() as String"},
        {"Regionkit", "LocaleInfo.CurrencySymbol() as String"},
        {"Regionkit", "LocaleInfo.CurrencySymbolLeads() as Boolean"},
        {"Regionkit", "LocaleInfo.CurrencyCode() as String"},
        {"Regionkit", "LocaleInfo.TimeZoneName() as String"},
        {"Panesplit", "WindowSplitter.AddControl(ctrl as Control,beforeSplitter as Boolean)"},
        {"Panesplit", "WindowSplitter.AddControl(container as Window,beforeSplitter as Boolean)"},
        {"Panesplit", "WindowSplitter.AddControlNoResize(ctrl as Control,beforeSplitter as Boolean)"},
        {"Panesplit", "WindowSplitter.AddControlNoResize(container as Window,beforeSplitter as Boolean)"},
        {"Panesplit", "WindowSplitter.AddUnmanagedControl(ctrl as Control,beforeSplitter as Boolean)"},
        {"Panesplit", "WindowSplitter.HasNext() as Boolean"},
        {"Panesplit", "WindowSplitter.GetNext() as Object"},
        {"Panesplit", "WindowSplitter.PeekNext() as Object"},
        {"Panesplit", "WindowSplitter.MoveFirst()"},
        {"Panesplit", "WindowSplitter.NextIsBefore() as Boolean"},
        {"Panesplit", "WindowSplitter.Dock(before as Boolean)"},
        {"Panesplit", "WindowSplitter.Undock()"},
        {"Panesplit", "WindowSplitter.Position.Get"},
        {"Panesplit", "WindowSplitter.Position.Set"},
        {"Panesplit", "WindowSplitter.IsDocked.Get"},
    }};
    return texts;
}

void PluginEntryTable::Bind(const PluginHost& host) {
    // Find returns an empty member for an unknown text. Binding again therefore also clears
    // entries that the new host lacks, instead of keeping old function pointers.
    for (int i = 1; i < kCount; ++i)
        m_entries[size_t(i)] = host.Find(QByteArray(Texts()[size_t(i)].text));
    m_bound = true;
}

QList<PluginEntry> PluginEntryTable::Missing() const {
    // Computed from the entries on each call. Before the first Bind it lists all 43 positions
    // after the placeholder.
    QList<PluginEntry> missing;
    for (int i = 1; i < kCount; ++i)
        if (!m_entries[size_t(i)])
            missing.append(PluginEntry(i));
    return missing;
}

PluginEntryTable& PluginEntries() {
    // Created empty on first use, so function pointers taken from it are null until Bind has run.
    static PluginEntryTable table;
    return table;
}

} // namespace fw
