/*
 * Pins the geometry of the main window: where the controls stand when it opens, how they follow a
 * resize, and how the splitters move them. Expected values are pixels, mostly compared as
 * differences between controls or between two moments. The locks on a control's edges, read
 * through AnchorsOf, tie the tests together: they decide what a resize does, and a splitter lifts
 * some of them while it is held. One further test only takes a picture on request.
 */
#include "MainWindowFixture.h"

#include "framework/plugin/SplitterControl.h"
#include "mainwindow/MainWindowLayout.h"
#include "mainwindow/WorkPaperEditor.h"
#include "toolbar/DWToolbar.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

using MainLayout = MainWindowFixture;

namespace {

// A name without a control gives the null rectangle, so the caller's comparison reports it instead
// of a null pointer being followed.
QRect geometryOf(ArdvelsWindow* w, const char* name) {
    QWidget* c = w->Control(QLatin1String(name));
    return c ? c->geometry() : QRect();
}

} // namespace

// The expected places come from a layout with a toolbar 64 high. The real one is 56, so shift is 8
// and the upper panel starts 72 - 8 = 64 below the toolbar's top. Distances between two controls
// that both moved up, such as tree and panel, need no shift.
TEST_F(MainLayout, ThirtyOneControlsAtTheirPlaces) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    for (const auto& c : MainWindowLayout::Controls())
        EXPECT_NE(w->Control(QLatin1String(c.name)), nullptr) << c.name;
    // The toolbar takes its mode's height and the controls below it moved up by the difference.
    const int toolbarHeight = w->ToolBar()->height();
    EXPECT_EQ(toolbarHeight, 56);
    const QRect tree = geometryOf(w, "TaskTreeView");
    const QRect panel1 = geometryOf(w, "TabPanel1");
    const int shift = 64 - toolbarHeight;
    EXPECT_EQ(tree.topLeft() - panel1.topLeft(), QPoint(0 - 264, 89 - 72));
    EXPECT_EQ(tree.size(), QSize(255, 551));
    EXPECT_EQ(panel1.size(), QSize(464, 258));
    EXPECT_EQ(panel1.top() - w->ToolBar()->geometry().top(), 72 - shift);
    // Editors on different tabs of one panel fill the same rectangle.
    EXPECT_EQ(geometryOf(w, "WorkStepEditField"), geometryOf(w, "WorkStep3EditField"));
    EXPECT_EQ(geometryOf(w, "ResultsEditField").size(), QSize(459, 255));
    // The status bar's children keep their place in it.
    EXPECT_EQ(geometryOf(w, "WindowSplitter5"), QRect(727, 3, 13, 14));
    EXPECT_EQ(geometryOf(w, "stNoNotes"), QRect(739, 4, 44, 14));
    EXPECT_EQ(geometryOf(w, "cStatusBar"), QRect(0, w->height() - 18, w->width(), 18));
    EXPECT_EQ(w->ToolBar()->geometry().top(), w->TopInset());
    // The bar is optional, so its place is checked only where the window has one.
    if (QWidget* bar = w->MenuBarWidget()) {
        EXPECT_EQ(bar->geometry().top(), 0);
    }
    EXPECT_FALSE(w->Control("SignOffBevelButton")->isVisible());
    EXPECT_FALSE(w->Control("SignOffBevelButton")->isEnabled());
}

// Each row gives the change expected from one resize. An edge that keeps its distance to the right
// or bottom moves with it: lbFindings shifts by 200 and 100 and keeps its size, while TabPanel2
// keeps its corner and grows by both. TabPanel1 grows only in width, so the extra height goes to
// the lower panel.
TEST_F(MainLayout, LockedEdgesKeepTheirDistancesAfterAResize) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    struct Case {
        const char* name;
        int dx, dy, dw, dh; // change of place and size for a window 200 wider and 100 taller
    } cases[] = {
        {"TaskTreeView", 0, 0, 0, 100},    {"TabPanel1", 0, 0, 200, 0},           {"WorkStep2EditField", 0, 0, 200, 0},
        {"TabPanel2", 0, 0, 200, 100},     {"Results3EditField", 0, 0, 200, 100}, {"lbNotes", 200, 0, 0, 0},
        {"lbAttachments", 200, 0, 0, 100}, {"lbFindings", 200, 100, 0, 0},        {"WindowSplitter1", 0, 0, 200, 0},
        {"WindowSplitter2", 200, 0, 0, 0}, {"WindowSplitter3", 200, 100, 0, 0},   {"SignOffBevelButton", 0, 0, 0, 0},
        {"ToolBar", 0, 0, 200, 0},         {"cStatusBar", 0, 100, 200, 0},        {"WindowSplitter4", 0, 0, 0, 0},
        {"WindowSplitter5", 200, 0, 0, 0}, {"stFindingsLabel", 0, 0, 0, 0},
    };
    // Measured for the whole table before the resize, since one resize moves the controls
    // together.
    QHash<QString, QRect> before;
    for (const auto& c : cases)
        before[c.name] = geometryOf(w, c.name);
    w->resize(w->width() + 200, w->height() + 100);
    QCoreApplication::processEvents();
    for (const auto& c : cases) {
        const QRect b = before[c.name];
        EXPECT_EQ(geometryOf(w, c.name), QRect(b.x() + c.dx, b.y() + c.dy, b.width() + c.dw, b.height() + c.dh))
            << c.name;
    }
    // The status bar stays 18 high at the foot after a paint too.
    w->repaint();
    EXPECT_EQ(geometryOf(w, "cStatusBar").top(), w->height() - 18);
}

TEST_F(MainLayout, OnlyTheNotesListKeepsItsColumnWidths) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    // Fixed stops a person from dragging the column's edge; Interactive allows it.
    const std::pair<const char*, QHeaderView::ResizeMode> cases[] = {{"lbNotes", QHeaderView::Fixed},
                                                                     {"lbAttachments", QHeaderView::Interactive},
                                                                     {"lbFindings", QHeaderView::Interactive}};
    for (const auto& [name, mode] : cases) {
        auto* list = w->Control<QTreeWidget>(QLatin1String(name));
        ASSERT_NE(list, nullptr) << name;
        EXPECT_EQ(list->header()->sectionResizeMode(0), mode) << name;
    }
}

TEST_F(MainLayout, OnlyTheSelectedTabShowsItsEditor) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    auto* panel = w->Control<QTabWidget>("TabPanel1");
    // Page 2 of the upper panel holds Editor(2), so editors 0, 1 and 3 must be hidden. Editor(4)
    // stays visible because the lower panel keeps its own selection.
    panel->setCurrentIndex(2);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(w->Editor(i)->isVisible(), i == 2) << i;
    EXPECT_TRUE(w->Editor(4)->isVisible());
}

TEST_F(MainLayout, SplittersManageTheirControlsAndReleaseTheEditorsEdges) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    // Collects the names in the splitter's own order, which the comparisons below rely on.
    // MoveFirst has to come before the loop, as HasNext and GetNext walk on from a position kept
    // in the splitter.
    auto managed = [w](int number) {
        QStringList names;
        fw::SplitterControl* s = w->Splitter(number);
        // ASSERT cannot be used in a lambda that returns a value, hence the check and the early
        // return.
        EXPECT_NE(s, nullptr);
        if (!s)
            return names;
        EXPECT_EQ(s->Widget()->objectName(), "WindowSplitter" + QString::number(number));
        s->MoveFirst();
        while (s->HasNext())
            names << s->GetNext()->objectName();
        return names;
    };
    EXPECT_EQ(managed(2), (QStringList{"lbNotes", "lbAttachments"}));
    EXPECT_EQ(managed(3), (QStringList{"lbAttachments", "lbFindings"}));
    EXPECT_EQ(managed(1).size(), 10);
    EXPECT_EQ(managed(4).size(), 13);
    // Splitter 4 carries the bar of splitter 1 along with the other controls.
    EXPECT_EQ(managed(4).last(), "WindowSplitter1");
    EXPECT_EQ(managed(5).size(), 16);

    // The handlers work as a pair: the press unlocks the edge that the splitter has to move, the
    // release locks it again. Splitter 1 frees the top of a lower editor but not of an upper one;
    // splitter 5 frees a right edge.
    w->WindowSplitter1_MouseDown(0, 0);
    EXPECT_FALSE(w->AnchorsOf(w->Editor(4)).top);
    EXPECT_TRUE(w->AnchorsOf(w->Editor(0)).top);
    w->WindowSplitter1_MouseUp(0, 0);
    EXPECT_TRUE(w->AnchorsOf(w->Editor(4)).top);
    w->WindowSplitter5_MouseDown(0, 0);
    EXPECT_FALSE(w->AnchorsOf(w->Editor(7)).right);
    w->WindowSplitter5_MouseUp(0, 0);
    EXPECT_TRUE(w->AnchorsOf(w->Editor(7)).right);
}

// Runs only when the environment variable names a target file, so an ordinary run skips it.
TEST_F(MainLayout, Screenshot) {
    const QString path = qEnvironmentVariable("ARDVELS_SCREENSHOT");
    if (path.isEmpty())
        GTEST_SKIP() << "set ARDVELS_SCREENSHOT to a file to take one";
    addProject("AUDIT-2024");
    addTask("AUDIT-2024", "1", "Planning", 1, "Agree the scope with the audit committee.");
    addTask("AUDIT-2024", "1.1", "Risk assessment", 2);
    addTask("AUDIT-2024", "1.2", "Materiality", 2);
    addTask("AUDIT-2024", "2", "Fieldwork", 1);
    addTask("AUDIT-2024", "3", "Reporting", 1);
    ArdvelsWindow* w = openProject("AUDIT-2024");
    clickTask("1.1");
    clickTask("1");
    QTest::qWait(200);
    // QPixmap::save picks the image format from the file's suffix and returns false if it cannot
    // write.
    EXPECT_TRUE(w->grab().save(path));
}

// Drags with real mouse events, unlike the test that calls the handlers directly, so the whole
// path from press to release is covered.
TEST_F(MainLayout, DraggingTheEditorSplitterMovesThePanelsAndSurvivesAResize) {
    addProject("P1");
    ArdvelsWindow* w = openProject("P1");
    fw::SplitterControl* s = w->Splitter(1);
    ASSERT_NE(s, nullptr);
    QWidget* bar = s->Widget();
    const QRect top = geometryOf(w, "TabPanel1"), bottom = geometryOf(w, "TabPanel2");
    const QRect editor = geometryOf(w, "ResultsEditField");
    const QPoint grip = bar->rect().center();
    QTest::mousePress(bar, Qt::LeftButton, {}, grip);
    for (int dy = 5; dy <= 40; dy += 5) {
        // Built by hand so that the left button is reported as held during the move, as in a real
        // drag. The positions are relative to the bar, so the global point depends on where the
        // bar stands at that moment.
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(0, dy)),
                         bar->mapToGlobal(QPointF(grip + QPoint(0, dy))), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
    }
    QTest::mouseRelease(bar, Qt::LeftButton, {}, grip + QPoint(0, 40));
    // The distance is read back and not taken to be 40. What matters is that the panels agree on
    // it: if the upper one grew by 40, the lower one must start 40 further down with its bottom
    // edge unmoved.
    const int moved = geometryOf(w, "TabPanel1").height() - top.height();
    EXPECT_GT(moved, 0);
    EXPECT_EQ(geometryOf(w, "TabPanel2"), bottom.adjusted(0, moved, 0, 0));
    EXPECT_EQ(geometryOf(w, "ResultsEditField"), editor.adjusted(0, moved, 0, 0));
    EXPECT_TRUE(w->AnchorsOf(w->Editor(4)).top);

    w->resize(w->width() + 50, w->height() + 30);
    // The resize adds 30 to the lower panel alone, and the dragged height of the upper one must
    // survive it.
    EXPECT_EQ(geometryOf(w, "TabPanel1").height(), top.height() + moved);
    EXPECT_EQ(geometryOf(w, "TabPanel2").height(), bottom.height() - moved + 30);
}
