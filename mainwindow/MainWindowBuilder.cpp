/*
 * Assembles the main window from the table in MainWindowLayout: it sizes the window, makes a
 * widget for each table row, hands it to the window under its stored name and connects its signals
 * to the window's handlers. Build runs the steps in a fixed order, because the controls need the
 * menu bar's inset and the hooks look up controls and fill arrays that later steps read. The
 * window's m_editors and m_splitters are the shared state. Both are indexed by position, so the
 * order of the layout tables and of the handler arrays must agree.
 */
#include "mainwindow/MainWindowBuilder.h"

#include "framework/controls/TreeView.h"
#include "framework/plugin/SplitterControl.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/PaintCanvas.h"
#include "mainwindow/SignOffButton.h"
#include "mainwindow/WorkPaperEditor.h"
#include "toolbar/DWToolbar.h"
#include "ui/menus/MenuBar1.h"
#include "ui/texts/Strings.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using Layout = MainWindowLayout;
using Kind = MainWindowLayout::Kind;

// Top of the status bar in the coordinates of the layout table, used to turn the table's window
// coordinates into places within the bar.
constexpr int kStatusBarTop = 642;

// Wrapping both sides compares the text of the names, not their addresses.
bool inStatusBar(const Layout::Control& c) {
    return QLatin1String(c.parent) == QLatin1String("cStatusBar");
}

// The stored place of a control in its parent; the window moves everything below its menu bar.
// Controls of the status bar keep their place in the bar, which never grows in height, so only a
// right lock means anything there.
fw::ControlSpec specOf(const Layout::Control& c, int menuBarInset) {
    fw::ControlSpec s;
    s.name = QLatin1String(c.name);
    s.left = c.left;
    s.width = c.width;
    s.height = c.height;
    if (inStatusBar(c)) {
        // The inset is taken off because the window adds it to the places it is given, and a child
        // of the bar already moves with the bar. With a stored top of 650 and an inset of 20 this
        // gives -12, which the shift brings back to 8 below the bar's top.
        s.top = c.top - kStatusBarTop - menuBarInset;
        s.anchors = {c.lockLeft, true, c.lockRight, false};
    } else {
        s.top = c.top;
        s.anchors = {c.lockLeft, c.lockTop, c.lockRight, c.lockBottom};
    }
    return s;
}

// A tree widget used as a flat list: no branch decoration and no expanding. Columns past the end
// of widths keep Qt's default width, so an empty list of widths is allowed.
QWidget* makeList(QWidget* parent, const QStringList& headings, const QList<int>& widths, bool columnsResizable) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(int(headings.size()));
    list->setHeaderLabels(headings);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int i = 0; i < widths.size(); ++i)
        list->setColumnWidth(i, widths[i]);
    // Fixed stops the person from dragging the column borders; the widths set in code above still
    // hold.
    if (!columnsResizable)
        list->header()->setSectionResizeMode(QHeaderView::Fixed);
    return list;
}

// The pages are empty widgets that only give the panel its tabs. The editors are children of the
// window, laid over the panel, and hookTabPanels switches them with the tabs.
QWidget* makeTabPanel(QWidget* parent, const QStringList& captions) {
    auto* panel = new QTabWidget(parent);
    panel->setDocumentMode(false);
    panel->setUsesScrollButtons(false);
    for (const QString& caption : captions)
        panel->addTab(new QWidget(panel), caption);
    panel->setCurrentIndex(0);
    return panel;
}

QWidget* makeToolbar(ArdvelsWindow& w) {
    auto* bar = new DWToolbar(&w);
    bar->Customizable = true;
    bar->UseWindowToolbarButton = true;
    bar->DragReorder = true;
    bar->UseAquaSkin = true;
    bar->TileSkin = false;
    bar->TextFont = QStringLiteral("System");
    bar->TextSize = 11;
    bar->TextBold = false;
    bar->TextColor = QColor(0, 0, 0);
    bar->HasBackColor = true;
    bar->BackColor = QColor(0xFF, 0xFF, 0xFF);
    // A click on the bar must not take the keyboard focus, or the editor being typed in would lose
    // it and its LostFocus handler would run.
    bar->setFocusPolicy(Qt::NoFocus);
    QObject::connect(bar, &DWToolbar::Open, &w, &ArdvelsWindow::ToolBar_Open);
    QObject::connect(bar, &DWToolbar::Action, &w, &ArdvelsWindow::ToolBar_Action);
    QObject::connect(bar, &DWToolbar::KeyDown, &w, &ArdvelsWindow::ToolBar_KeyDown);
    return bar;
}

QWidget* makeTree(QWidget* parent) {
    auto* tree = new fw::TreeView(parent);
    tree->setHeaderHidden(false);
    // One empty label still makes one column with a header, which is kept visible and clickable
    // for the HeaderClick signal connected in hookTree.
    tree->setHeaderLabels({QString()});
    tree->header()->setSectionsClickable(true);
    tree->setAlternatingRowColors(true);
    // palette() hands out a copy, so the colours take effect only with setPalette. Base and
    // AlternateBase colour the alternating rows; the grey highlight applies only while the window
    // is inactive.
    QPalette p = tree->palette();
    p.setColor(QPalette::Base, QColor(0xE3, 0xEC, 0xEC));
    p.setColor(QPalette::AlternateBase, QColor(0xF7, 0xF5, 0xD0));
    p.setColor(QPalette::Window, QColor(0xF5, 0xF8, 0xF8));
    p.setColor(QPalette::Inactive, QPalette::Highlight, QColor(0xD0, 0xD0, 0xD0));
    tree->setPalette(p);
    // The result of Find is used untested, so the layout table must keep a row named TaskTreeView.
    tree->setToolTip(QString::fromUtf8(MainWindowLayout::Find("TaskTreeView")->helpTag));
    return tree;
}

// Returns the widget to place in the window, while slot keeps the splitter object that sends the
// signals. On failure slot stays empty and null is returned, so both users of the result have to
// test it.
QWidget* makeSplitter(QWidget* parent, const Layout::Control& c, QPointer<fw::SplitterControl>& slot) {
    auto* splitter = new fw::SplitterControl(parent);
    if (!splitter->IsValid()) {
        // Without the splitter library the panes keep their design sizes.
        delete splitter;
        return nullptr;
    }
    // WindowSplitter1 differs from the others only in its LinuxStyle value, 0 instead of 1.
    const bool first = QLatin1String(c.name) == QLatin1String("WindowSplitter1");
    const std::pair<const char*, int> settings[] = {{"MinBeforeArea", 35},
                                                    {"MinAfterArea", 35},
                                                    {"CarbonLiveMove", 1},
                                                    {"ClassicLiveMove", 0},
                                                    {"WinLiveMove", 0},
                                                    {"DockBefore", 0},
                                                    {"DockBeforeSize", 40},
                                                    {"DockAfter", 0},
                                                    {"DockAfterSize", 40},
                                                    {"MacStyle", 1},
                                                    {"MacFailStyle", 0},
                                                    {"WinStyle", 1},
                                                    {"LinuxStyle", first ? 0 : 1},
                                                    {"DoubleClickAction", 0}};
    for (const auto& [name, value] : settings)
        splitter->SetSetting(name, value);
    slot = splitter;
    return splitter->Widget();
}

} // namespace

// The order matters: TopInset is known once the menu bar is installed, the hooks find their
// controls by name, and hookTabPanels uses the editors that hookEditors has entered. Call it once
// per window, since a second run would make every control again.
void MainWindowBuilder::Build(ArdvelsWindow& w) {
    applyWindowSettings(w);
    makeControls(w);
    hookTree(w);
    hookEditors(w);
    hookTabPanels(w);
    hookSplitters(w);
}

void MainWindowBuilder::applyWindowSettings(ArdvelsWindow& w) {
    w.setWindowTitle(Strings::ArdvelsStr());
    // Installed first: a bar drawn inside the window moves the content area down by its height.
    MenuBar1::Shared()->Install(&w);
    // Adding the inset to the minimum and the design height alike leaves the area below the menu
    // bar at its designed size: an inset of 20 makes the whole window 20 taller.
    w.setMinimumSize(Layout::kMinWidth, Layout::kMinHeight + w.TopInset());
    w.setMaximumSize(32000, 32000);
    w.resize(Layout::kDesignWidth, Layout::kDesignHeight + w.TopInset());
}

// Each row becomes a widget with a ControlSpec, and AdoptControl takes both. Cases may still
// adjust the font in the spec before that, and a case that uses continue leaves its row out of the
// window's controls.
void MainWindowBuilder::makeControls(ArdvelsWindow& w) {
    int splitterIndex = 0;
    for (const Layout::Control& c : Layout::Controls()) {
        fw::ControlSpec desc = specOf(c, w.TopInset());
        // The bar is looked up by name, so its own row must stand in the table before the rows of
        // the controls it holds.
        QWidget* parent = inStatusBar(c) ? w.Control(QStringLiteral("cStatusBar")) : &w;
        QWidget* control = nullptr;
        switch (c.kind) {
        case Kind::Canvas: {
            auto* canvas = new PaintCanvas(&w);
            QObject::connect(canvas, &PaintCanvas::Paint, &w, &ArdvelsWindow::cStatusBar_Paint);
            control = canvas;
            break;
        }
        case Kind::Toolbar:
            control = makeToolbar(w);
            break;
        case Kind::TreeView:
            control = makeTree(&w);
            desc.fontSize = 12;
            break;
        case Kind::TabPanel: {
            const auto defaults = TabCaptions::Defaults();
            // The default captions form one list for both panels: entries 0 to 3 belong to
            // TabPanel1 and 4 to 7 to the other.
            const int first = QLatin1String(c.name) == QLatin1String("TabPanel1") ? 0 : 4;
            control =
                makeTabPanel(&w, {defaults[first], defaults[first + 1], defaults[first + 2], defaults[first + 3]});
            control->setToolTip(QString::fromUtf8(c.helpTag));
            break;
        }
        case Kind::EditField:
            control = new WorkPaperEditor(&w);
            break;
        case Kind::ContextualMenu: {
            // No visible area: the menus open at the mouse when their commands ask for them.
            auto* menu = new QMenu(&w);
            // The menu skips AdoptControl, so the object name is what identifies it among the
            // window's children. The window owns it as its parent.
            menu->setObjectName(QLatin1String(c.name));
            continue;
        }
        case Kind::BevelButton: {
            auto* button = new QPushButton(&w);
            button->setFlat(true);
            // As with the toolbar, pressing the button leaves the focus in the editor.
            button->setFocusPolicy(Qt::NoFocus);
            control = button;
            desc.fontSize = 10;
            break;
        }
        case Kind::ListBox: {
            // The notes list has fixed columns, the attachments list a single column without a set
            // width, and a list of any other name becomes the findings list.
            const QString name = desc.name;
            if (name == QLatin1String("lbNotes"))
                control = makeList(&w, {QStringLiteral("Notes"), QStringLiteral(" ")}, {75, 125}, false);
            else if (name == QLatin1String("lbAttachments"))
                control = makeList(&w, {Strings::AttachmentsStr()}, {}, true);
            else
                control = makeList(&w, {Strings::FindingsStr(), QStringLiteral(" ")}, {110, 70}, true);
            control->setToolTip(QString::fromUtf8(c.helpTag));
            desc.fontSize = 10;
            desc.bold = true;
            break;
        }
        case Kind::WindowSplitter:
            // The index advances even when no splitter could be made, so slots follow the order of
            // the table rows and a failed one leaves its slot empty. hookSplitters relies on this
            // to tell which splitter is which.
            control = makeSplitter(parent, c, w.m_splitters[size_t(splitterIndex++)]);
            if (!control)
                continue;
            break;
        case Kind::StaticText: {
            auto* label = new QLabel(QString::fromUtf8(c.caption), parent);
            // Names beginning with "stNo" are the counts, such as stNoNotes, and are centred;
            // their captions, such as stNotesLabel, are aligned left.
            const bool count = desc.name.startsWith(QLatin1String("stNo"));
            label->setAlignment((count ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter);
            control = label;
            desc.fontSize = 10;
            break;
        }
        }
        // Some cases above create their widget under the window even if the row belongs to the
        // status bar. It has to move before it is adopted, because its place is counted from its
        // parent; setParent also hides a widget, so it is called only on a real change.
        if (control->parentWidget() != parent)
            control->setParent(parent);
        w.AdoptControl(control, desc);
    }
    // Hidden until a task shows them.
    for (const char* hidden : {"SignOffBevelButton", "stFindingsLabel", "stNoFindings", "stAttachmentsLabel",
                               "stNoAttachments", "stNotesLabel", "stNoNotes"})
        w.Control(QLatin1String(hidden))->hide();
    SignOffButton::MakeInert(w.Control<QPushButton>(QStringLiteral("SignOffBevelButton")));
}

// Qt drops these connections when either the tree or the window is destroyed, so nothing has to
// disconnect them.
void MainWindowBuilder::hookTree(ArdvelsWindow& w) {
    fw::TreeView* tree = w.TaskTreeView();
    QObject::connect(tree, &fw::TreeView::BeforeNodeExpanding, &w, &ArdvelsWindow::TaskTreeView_BeforeNodeExpanding);
    QObject::connect(tree, &fw::TreeView::NodeMouseDown, &w, &ArdvelsWindow::TaskTreeView_NodeMouseDown);
    QObject::connect(tree, &fw::TreeView::NodeDoubleClick, &w, &ArdvelsWindow::TaskTreeView_NodeDoubleClick);
    QObject::connect(tree, &fw::TreeView::HeaderClick, &w, &ArdvelsWindow::TaskTreeView_HeaderClick);
}

void MainWindowBuilder::hookEditors(ArdvelsWindow& w) {
    const auto& editors = Layout::Editors();
    using Slot = void (ArdvelsWindow::*)();
    using PressSlot = void (ArdvelsWindow::*)(int, int);
    // Position in these three arrays is the editor's index in Layout::Editors(): 0 to 3 are the
    // work step fields and 4 to 7 the results fields. An entry out of place would send one field's
    // events to another field's handler without any compile error.
    const Slot gotFocus[8] = {&ArdvelsWindow::WorkStepEditField_GotFocus,  &ArdvelsWindow::WorkStep1EditField_GotFocus,
                              &ArdvelsWindow::WorkStep2EditField_GotFocus, &ArdvelsWindow::WorkStep3EditField_GotFocus,
                              &ArdvelsWindow::ResultsEditField_GotFocus,   &ArdvelsWindow::Results1EditField_GotFocus,
                              &ArdvelsWindow::Results2EditField_GotFocus,  &ArdvelsWindow::Results3EditField_GotFocus};
    const Slot lostFocus[8] = {
        &ArdvelsWindow::WorkStepEditField_LostFocus,  &ArdvelsWindow::WorkStep1EditField_LostFocus,
        &ArdvelsWindow::WorkStep2EditField_LostFocus, &ArdvelsWindow::WorkStep3EditField_LostFocus,
        &ArdvelsWindow::ResultsEditField_LostFocus,   &ArdvelsWindow::Results1EditField_LostFocus,
        &ArdvelsWindow::Results2EditField_LostFocus,  &ArdvelsWindow::Results3EditField_LostFocus};
    const PressSlot mouseDown[8] = {
        &ArdvelsWindow::WorkStepEditField_MouseDown,  &ArdvelsWindow::WorkStep1EditField_MouseDown,
        &ArdvelsWindow::WorkStep2EditField_MouseDown, &ArdvelsWindow::WorkStep3EditField_MouseDown,
        &ArdvelsWindow::ResultsEditField_MouseDown,   &ArdvelsWindow::Results1EditField_MouseDown,
        &ArdvelsWindow::Results2EditField_MouseDown,  &ArdvelsWindow::Results3EditField_MouseDown};
    for (int i = 0; i < 8; ++i) {
        auto* editor = w.Control<WorkPaperEditor>(QLatin1String(editors[size_t(i)].name));
        // The same index is used again in hookTabPanels, so m_editors must be filled in the order
        // of the layout table. Index 5, for instance, is the field whose focus goes to
        // Results1EditField_GotFocus.
        w.m_editors.Set(i, editor);
        QObject::connect(editor, &WorkPaperEditor::GotFocus, &w, gotFocus[i]);
        QObject::connect(editor, &WorkPaperEditor::LostFocus, &w, lostFocus[i]);
        QObject::connect(editor, &WorkPaperEditor::MouseDown, &w, mouseDown[i]);
        // Typing, pasting and style commands change the text too: all of them mark the work paper.
        QObject::connect(editor, &WorkPaperEditor::UserChange, &w, [&w] { w.TextHasChanged = true; });
    }
}

void MainWindowBuilder::hookTabPanels(ArdvelsWindow& w) {
    // The editors lie over their panels and show only while their own tab is the selected one.
    for (const char* name : {"TabPanel1", "TabPanel2"}) {
        auto* panel = w.Control<QTabWidget>(QLatin1String(name));
        // Goes through the editors of this panel only and shows those whose tab is the new index,
        // so a change in one panel leaves the other's editors as they are. The name is captured as
        // a pointer, which stays good because it points to a string literal.
        auto showTab = [&w, name](int index) {
            for (size_t i = 0; i < Layout::Editors().size(); ++i)
                if (QLatin1String(Layout::Editors()[i].panel) == QLatin1String(name))
                    w.m_editors.At(int(i))->setVisible(Layout::Editors()[i].tab == index);
        };
        QObject::connect(panel, &QTabWidget::currentChanged, &w, showTab);
        // currentChanged reports only later changes, so the first state is set by hand; otherwise
        // editors of unselected tabs would lie over the selected one.
        showTab(panel->currentIndex());
    }
}

void MainWindowBuilder::hookSplitters(ArdvelsWindow& w) {
    using Slot = void (ArdvelsWindow::*)();
    using PressSlot = bool (ArdvelsWindow::*)(int, int);
    using ReleaseSlot = void (ArdvelsWindow::*)(int, int);
    // These five arrays are ordered by the number in the splitter's name, index 0 being
    // WindowSplitter1, and not by the order in which the splitters were made.
    const Slot open[5] = {&ArdvelsWindow::WindowSplitter1_Open, &ArdvelsWindow::WindowSplitter2_Open,
                          &ArdvelsWindow::WindowSplitter3_Open, &ArdvelsWindow::WindowSplitter4_Open,
                          &ArdvelsWindow::WindowSplitter5_Open};
    const Slot enter[5] = {&ArdvelsWindow::WindowSplitter1_MouseEnter, &ArdvelsWindow::WindowSplitter2_MouseEnter,
                           &ArdvelsWindow::WindowSplitter3_MouseEnter, &ArdvelsWindow::WindowSplitter4_MouseEnter,
                           &ArdvelsWindow::WindowSplitter5_MouseEnter};
    const Slot exit[5] = {&ArdvelsWindow::WindowSplitter1_MouseExit, &ArdvelsWindow::WindowSplitter2_MouseExit,
                          &ArdvelsWindow::WindowSplitter3_MouseExit, &ArdvelsWindow::WindowSplitter4_MouseExit,
                          &ArdvelsWindow::WindowSplitter5_MouseExit};
    const PressSlot down[5] = {&ArdvelsWindow::WindowSplitter1_MouseDown, &ArdvelsWindow::WindowSplitter2_MouseDown,
                               &ArdvelsWindow::WindowSplitter3_MouseDown, &ArdvelsWindow::WindowSplitter4_MouseDown,
                               &ArdvelsWindow::WindowSplitter5_MouseDown};
    const ReleaseSlot up[5] = {&ArdvelsWindow::WindowSplitter1_MouseUp, &ArdvelsWindow::WindowSplitter2_MouseUp,
                               &ArdvelsWindow::WindowSplitter3_MouseUp, &ArdvelsWindow::WindowSplitter4_MouseUp,
                               &ArdvelsWindow::WindowSplitter5_MouseUp};
    // The splitters were made in the order 2, 3, 4, 1, 5.
    const int byCreation[5] = {1, 2, 3, 0, 4};
    for (int made = 0; made < 5; ++made) {
        fw::SplitterControl* s = w.m_splitters[size_t(made)];
        // An empty slot means the splitter could not be made. It is passed over here and stays
        // empty after the reordering below.
        if (!s)
            continue;
        const int n = byCreation[made];
        // Connections belong to the splitter object and not to its slot, so the reordering at the
        // end does not disturb them.
        QObject::connect(s, &fw::SplitterControl::Open, &w, open[n]);
        QObject::connect(s, &fw::SplitterControl::MouseEnter, &w, enter[n]);
        QObject::connect(s, &fw::SplitterControl::MouseExit, &w, exit[n]);
        QObject::connect(s, &fw::SplitterControl::MouseDown, &w, down[n]);
        QObject::connect(s, &fw::SplitterControl::MouseUp, &w, up[n]);
        // The window's record of places must follow the bar, or the next resize would undo the move.
        QObject::connect(s, &fw::SplitterControl::SplitterMoved, &w, [&w, n] {
            // n is captured by value and counts by name, so the rows of Layout::Splitters() must
            // run from WindowSplitter1 to WindowSplitter5.
            const auto& row = Layout::Splitters().at(n);
            // Covers the controls on both sides of the bar and the bar itself, since a drag
            // changes the place of them all. The anchors are set to the values they already have:
            // the point is that the window takes down the present places anew.
            for (const QString& name : row.before + row.after + QStringList{QLatin1String(row.splitter)})
                if (QWidget* c = w.Control(name))
                    w.SetAnchors(c, w.AnchorsOf(c));
        });
    }
    // Put them in the order of their names for the handlers.
    std::array<QPointer<fw::SplitterControl>, 5> byName;
    // Slot 0 moves to index 1, slot 3 to index 0, and slot 4 stays. A separate array is needed
    // because writing in place would overwrite entries not yet moved.
    for (int made = 0; made < 5; ++made)
        byName[size_t(byCreation[made])] = w.m_splitters[size_t(made)];
    // From here on m_splitters is indexed by name, so the loop above, which reads it by creation
    // order, must not run again on the same window.
    w.m_splitters = byName;
}
