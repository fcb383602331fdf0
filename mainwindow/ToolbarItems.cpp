/*
 * Keeps the toolbar's default layout in one constant table and answers lookups from it. Each row
 * ties a caption, a picture and a command to a name. A lookup by name finds the command wherever
 * the item now stands, while a lookup by index holds only for the default order. The rows of the
 * two drop-down menus are supplied here as well.
 */
#include "mainwindow/ToolbarItems.h"

#include "mainwindow/TaskNumbering.h"
#include "ui/texts/Strings.h"

namespace {

using C = ToolbarItems::Command;
using K = ToolbarItems::Kind;

// A separator still carries a name of its own, so it can be identified like the other items.
constexpr ToolbarItems::Item separator(const char* name) {
    return {K::Separator, nullptr, nullptr, 0, false, C::None, name};
}

} // namespace

const std::array<ToolbarItems::Item, ToolbarItems::kCount>& ToolbarItems::Items() {
    // Built on the first call and shared afterwards. The row count must match kCount: extra rows
    // do not compile, but missing ones would leave zeroed items at the end, which read as buttons
    // without caption or name.
    static const std::array<Item, kCount> items{{
        {K::Button, &Strings::DeleteStr, "SymbolDelete2", 235, true, C::DeleteTask, "DeleteItem"},
        {K::Button, &Strings::AddStr, "SymbolAdd2", 233, true, C::AddTask, "AddItem"},
        {K::MenuButton, &Strings::ReviewStr, "SymbolCheck2", 248, true, C::SignOff, "StatusMenu"},
        separator("Separator1"),
        {K::Button, &Strings::AttachmentsStr, "ClipboardAdd", 211, true, C::Attachments, "AttachmentItem"},
        {K::Button, &Strings::NotesStr, "Document2Edit2", 214, true, C::Notes, "NoteItem"},
        {K::Button, &Strings::FindingsStr, "SymbolError3", 237, true, C::Findings, "FindingItem"},
        separator("Separator2"),
        {K::MenuButton, &Strings::SizeStr, "FontSize", 249, true, C::FontSize, "SizeMenu"},
        {K::Button, &Strings::BoldStr, "BoldFont", 250, true, C::Bold, "BoldItem"},
        {K::Button, &Strings::ItalicStr, "ItalicFont", 253, true, C::Italic, "ItalicItem"},
        {K::Button, &Strings::UnderlineStr, "UnderlineFont", 251, true, C::Underline, "UnderlineItem"},
        {K::Button, &Strings::ColorStr, "colorpalette", 252, true, C::TextColor, "ColorItem"},
        separator("Separator3"),
        {K::Button, &Strings::CopyStr, "Copy", 212, true, C::Copy, "CopyItem"},
        {K::Button, &Strings::CutStr, "Cut", 213, true, C::Cut, "CutItem"},
        {K::Button, &Strings::PasteStr, "Paste", 230, true, C::Paste, "PasteItem"},
        separator("Separator4"),
        {K::Button, &Strings::ReportsStatusStr, "BarChart3", 210, true, C::StatusReport, "ProgressItem"},
        {K::Button, &Strings::ReportsStandardStr, "PieChart", 231, false, C::Reports, "ReportItem"},
        separator("Separator5"),
        {K::Button, &Strings::FilePreferencesStr, "GlobalSettings", 223, false, C::Preferences, "PreferenceItem"},
        {K::Button, &Strings::HelpOnlineHelpStr, "HelpContents", 225, true, C::Help, "HelpItem"},
        separator("Separator6"),
        {K::Button, &Strings::ProjectShowToolsStr, "Tools", 239, true, C::Tools, "ProToolItem"},
    }};
    return items;
}

// None does not tell an unknown name from a separator: Separator1 is found in the table and gives
// None too.
ToolbarItems::Command ToolbarItems::CommandOf(const QString& itemName) {
    for (const Item& item : Items())
        if (itemName == QLatin1String(item.name))
            return item.command;
    return Command::None;
}

ToolbarItems::Command ToolbarItems::CommandAt(int index) {
    // The range check comes first because Items() is indexed unchecked. Index 3 is Separator1 and
    // gives None, 4 gives Attachments, -1 and 25 give None.
    return index >= 0 && index < kCount ? Items()[index].command : Command::None;
}

QStringList ToolbarItems::StatusMenuRows() {
    return {Strings::PreparedStr(), Strings::ReviewedStr(), Strings::CompletedStr()};
}

const QStringList& ToolbarItems::SizeMenuRows() {
    return TaskNumbering::SizeMenuRows();
}
