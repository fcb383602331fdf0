/*
 * Supplies the main window's fixed layout data as three lookup tables that are built on first use
 * and then handed out by reference for the rest of the run. The tables refer to each other only by
 * control name, compared as text, so a renamed control has to be changed in each table that lists
 * it. Rectangles are absolute window pixels even for nested controls, so whoever places a child
 * has to subtract its parent's origin. Nothing here creates a widget or changes a table after it
 * is built.
 */
#include "mainwindow/MainWindowLayout.h"

#include <cstring>

namespace {

using K = MainWindowLayout::Kind;

constexpr const char* kTreeHelp = "Click on one of the task nodes to view work steps and results on the right.";
// Shared by both tab panels, so a change of wording shows on the upper and the lower one.
constexpr const char* kTabHelp = "Click in the text views to input text. Or, right-click to change tab labels.";

} // namespace

// The returned reference and the pointers in its rows stay valid until the program ends, because
// the table is a function-local static holding string literals.
const std::array<MainWindowLayout::Control, MainWindowLayout::kControlCount>& MainWindowLayout::Controls() {
    // The row count has to equal kControlCount: a surplus row does not compile, but a missing one
    // leaves a zeroed entry whose null name would break the strcmp in Find. The lock flags run
    // left, top, right, bottom. Coordinates fit together edge to edge: WindowSplitter2 starts at
    // 237 and is 10 high, so it ends at 247, where lbAttachments begins. For nested controls the
    // parent's origin comes off: WorkStepEditField at 266, 103 on TabPanel1 at 264, 72 sits 2
    // right and 31 down inside the panel.
    static const std::array<Control, kControlCount> controls{{
        {"cStatusBar", K::Canvas, "", -1, 0, 642, 934, 18, true, false, true, true, "", ""},
        {"ToolBar", K::Toolbar, "", -1, 0, 0, 934, 64, true, false, true, false, "", ""},
        {"TaskTreeView", K::TreeView, "", -1, 0, 89, 255, 551, true, true, false, true, "", kTreeHelp},
        {"TabPanel2", K::TabPanel, "", -1, 264, 340, 464, 292, true, true, true, true, "", kTabHelp},
        {"TabPanel1", K::TabPanel, "", -1, 264, 72, 464, 258, true, true, true, false, "", kTabHelp},
        {"WorkStepEditField", K::EditField, "TabPanel1", 0, 266, 103, 459, 221, true, true, true, false, "", ""},
        {"WorkStep1EditField", K::EditField, "TabPanel1", 1, 266, 103, 459, 221, true, true, true, false, "", ""},
        {"ResultsEditField", K::EditField, "TabPanel2", 0, 266, 372, 459, 255, true, true, true, true, "", ""},
        {"WorkStep2EditField", K::EditField, "TabPanel1", 2, 266, 103, 459, 221, true, true, true, false, "", ""},
        {"TaskListContextualMenu", K::ContextualMenu, "", -1, 0, 0, 0, 0, false, false, false, false, "", ""},
        {"WorkStep3EditField", K::EditField, "TabPanel1", 3, 266, 103, 459, 221, true, true, true, false, "", ""},
        {"Results1EditField", K::EditField, "TabPanel2", 1, 266, 372, 459, 255, true, true, true, true, "", ""},
        {"Results2EditField", K::EditField, "TabPanel2", 2, 266, 372, 459, 255, true, true, true, true, "", ""},
        {"Results3EditField", K::EditField, "TabPanel2", 3, 266, 372, 459, 255, true, true, true, true, "", ""},
        {"TopTabsContextualMenu", K::ContextualMenu, "", -1, 0, 0, 0, 0, false, false, false, false, "", ""},
        {"BottomTabsContextualMenu", K::ContextualMenu, "", -1, 0, 0, 0, 0, false, false, false, false, "", ""},
        {"SignOffBevelButton", K::BevelButton, "", -1, 0, 67, 255, 19, true, true, false, false, "", ""},
        {"lbAttachments", K::ListBox, "", -1, 734, 247, 200, 211, false, true, true, true, "", "Attachments Listing"},
        {"lbFindings", K::ListBox, "", -1, 734, 469, 200, 171, false, false, true, true, "", "Findings Listing"},
        {"WindowSplitter2", K::WindowSplitter, "", -1, 744, 237, 180, 10, false, true, true, false, "", ""},
        {"WindowSplitter3", K::WindowSplitter, "", -1, 744, 460, 180, 9, false, false, true, true, "", ""},
        {"WindowSplitter4", K::WindowSplitter, "cStatusBar", -1, 256, 645, 8, 14, true, true, false, true, "", ""},
        {"WindowSplitter1", K::WindowSplitter, "", -1, 280, 332, 430, 7, true, true, true, false, "", ""},
        {"WindowSplitter5", K::WindowSplitter, "cStatusBar", -1, 727, 645, 13, 14, false, true, true, true, "", ""},
        {"stFindingsLabel", K::StaticText, "cStatusBar", -1, 53, 646, 54, 13, false, false, false, false, "Findings",
         ""},
        {"lbNotes", K::ListBox, "", -1, 734, 72, 200, 163, false, true, true, false, "", "Notes Listing"},
        {"stNoFindings", K::StaticText, "cStatusBar", -1, 9, 646, 35, 13, false, false, false, false, "Untitled", ""},
        {"stAttachmentsLabel", K::StaticText, "cStatusBar", -1, 313, 646, 100, 14, false, false, false, false,
         "Attachments", ""},
        {"stNoAttachments", K::StaticText, "cStatusBar", -1, 268, 646, 35, 14, false, false, false, false, "Untitled",
         ""},
        {"stNotesLabel", K::StaticText, "cStatusBar", -1, 794, 646, 48, 14, false, false, false, false, "Notes", ""},
        {"stNoNotes", K::StaticText, "cStatusBar", -1, 739, 646, 44, 14, false, false, false, false, "Untitled", ""},
    }};
    return controls;
}

// Compares the full name, case included, so "toolbar" does not find "ToolBar". The name must not
// be null, since strcmp reads it unchecked.
const MainWindowLayout::Control* MainWindowLayout::Find(const char* name) {
    // A linear scan is enough for 31 rows, and as the names are unique the first match is the only
    // one.
    for (const Control& c : Controls())
        if (std::strcmp(c.name, name) == 0)
            return &c;
    // An unknown name gives null, so callers have to test the result before using it.
    return nullptr;
}

// The position in this array carries meaning: indexes 0 to 3 are tabs 0 to 3 of TabPanel1, and
// indexes 4 to 7 are tabs 0 to 3 of TabPanel2. Index 6, for example, is Results2EditField on tab
// 2.
const std::array<MainWindowLayout::Editor, 8>& MainWindowLayout::Editors() {
    // Not the order of the control table, where ResultsEditField comes before WorkStep2EditField,
    // so an index from one table cannot be used in the other.
    static const std::array<Editor, 8> editors{{
        {"WorkStepEditField", "TabPanel1", 0},
        {"WorkStep1EditField", "TabPanel1", 1},
        {"WorkStep2EditField", "TabPanel1", 2},
        {"WorkStep3EditField", "TabPanel1", 3},
        {"ResultsEditField", "TabPanel2", 0},
        {"Results1EditField", "TabPanel2", 1},
        {"Results2EditField", "TabPanel2", 2},
        {"Results3EditField", "TabPanel2", 3},
    }};
    return editors;
}

const QList<MainWindowLayout::SplitterControls>& MainWindowLayout::Splitters() {
    // The lists below build on one another, so they must stay in this order: the two editor
    // groups, then the column made of them, then the splitter rows.
    static const QStringList workSteps{QStringLiteral("WorkStepEditField"), QStringLiteral("WorkStep1EditField"),
                                       QStringLiteral("WorkStep2EditField"), QStringLiteral("WorkStep3EditField")};
    static const QStringList results{QStringLiteral("ResultsEditField"), QStringLiteral("Results1EditField"),
                                     QStringLiteral("Results2EditField"), QStringLiteral("Results3EditField")};
    // Everything between the tree and the right-hand lists, 11 names in all: two panels, eight
    // editors and WindowSplitter1. The splitter belongs here because it lies between the two
    // panels and has to keep to the column when its sides move.
    static const QStringList editorColumn = QStringList{QStringLiteral("TabPanel1")} + workSteps +
                                            QStringList{QStringLiteral("TabPanel2")} + results +
                                            QStringList{QStringLiteral("WindowSplitter1")};
    // WindowSplitter4 and WindowSplitter5 share the editor column, one having it after and the
    // other before, so a control added to the column reaches both. WindowSplitter5 also lists the
    // two splitters lying between the right-hand lists, which keeps them lined up with those
    // lists.
    static const QList<SplitterControls> splitters{
        {"WindowSplitter1", QStringList{QStringLiteral("TabPanel1")} + workSteps,
         QStringList{QStringLiteral("TabPanel2")} + results},
        {"WindowSplitter2", {QStringLiteral("lbNotes")}, {QStringLiteral("lbAttachments")}},
        {"WindowSplitter3", {QStringLiteral("lbAttachments")}, {QStringLiteral("lbFindings")}},
        {"WindowSplitter4", {QStringLiteral("TaskTreeView"), QStringLiteral("SignOffBevelButton")}, editorColumn},
        {"WindowSplitter5",
         editorColumn,
         {QStringLiteral("lbNotes"), QStringLiteral("lbAttachments"), QStringLiteral("lbFindings"),
          QStringLiteral("WindowSplitter2"), QStringLiteral("WindowSplitter3")}},
    };
    return splitters;
}
