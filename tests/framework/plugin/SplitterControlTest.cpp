/*
 * The tests build a splitter bar between two labels and check its settings, layout, iteration,
 * docking, mouse handling, drawing and lifetime. One plugin host is loaded for the whole suite and
 * bound to the shared entry table, while each test gets a new window and splitter. Layout,
 * iteration and docking are driven through the splitter's own methods; the mouse and drawing tests
 * call the callbacks of its control record directly, passing the splitter's object. Tests that
 * need an open control call OpenControl or show the window first, and signal spies record what is
 * reported.
 */
#include "framework/plugin/SplitterControl.h"
#include "framework/plugin/PluginEntryTable.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using namespace fw;

namespace {

// An unset and an empty variable both give the directory compiled in.
QString appDir() {
    const QString dir = qEnvironmentVariable("ARDVELS_APP_DIR");
    return dir.isEmpty() ? QStringLiteral(ARDVELS_TEST_APP_DIR) : dir;
}

// A window 400 wide with a vertical bar at x = 100 between two labels.
class SplitterControlTest : public ::testing::Test {
protected:
    // The order matters: the libraries are loaded before the entry table is bound to the host, and
    // the table must be complete before a test makes a splitter.
    static void SetUpTestSuite() {
        host = new PluginHost;
        ASSERT_TRUE(host->LoadStandardLibraries(appDir()));
        PluginEntries().Bind(*host);
        ASSERT_TRUE(PluginEntries().IsComplete());
    }
    static void TearDownTestSuite() {
        delete host;
        host = nullptr;
    }
    // The three widgets fill the window without a gap: left covers 0 to 100, the 14 wide bar 100
    // to 114, and right the remaining 286 up to 400. The expected rectangles in the tests rest on
    // these numbers.
    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(400, 150);
        splitter = new SplitterControl(window.get());
        ASSERT_TRUE(splitter->IsValid());
        splitter->Widget()->move(100, 0);
        left = new QLabel(window.get());
        left->setGeometry(0, 0, 100, 150);
        right = new QLabel(window.get());
        right->setGeometry(114, 0, 286, 150);
    }
    static PluginHost* host;
    // Owns the labels as its child widgets, so the raw pointers below dangle once it is reset.
    std::unique_ptr<QWidget> window;
    SplitterControl* splitter = nullptr;
    QLabel* left = nullptr;
    QLabel* right = nullptr;
};
PluginHost* SplitterControlTest::host = nullptr;

TEST_F(SplitterControlTest, IsMadeThroughItsRegistration) {
    const ArdvelsControlRecord* record = splitter->Record();
    ASSERT_TRUE(record);
    EXPECT_STREQ(record->name, "WindowSplitter");
    EXPECT_EQ(record->propertyCount, 16);
    EXPECT_EQ(record->methodCount, 12);
    EXPECT_EQ(record->eventCount, 9);
    EXPECT_STREQ(record->interfaces, "IIterator");
    EXPECT_EQ(splitter->Widget()->parentWidget(), window.get());
    EXPECT_EQ(splitter->Widget()->size(), QSize(14, 150)); // the registered default size
}

TEST_F(SplitterControlTest, KeepsItsStoredSettingsInStepWithTheBar) {
    struct Case {
        const char* name;
        int initial;
        int changed;
    };
    // Each changed value differs from the initial one, so a setter that stored nothing would fail.
    const Case cases[] = {{"MinBeforeArea", 35, 50},  {"MinAfterArea", 35, 20}, {"CarbonLiveMove", 1, 0},
                          {"WinLiveMove", 0, 1},      {"DockBefore", 0, 1},     {"DockBeforeSize", 40, 10},
                          {"MacStyle", 3, 1},         {"WinStyle", 0, 2},       {"LinuxStyle", 3, 0},
                          {"DoubleClickAction", 0, 2}};
    for (const Case& c : cases) {
        EXPECT_EQ(splitter->Setting(c.name), c.initial) << c.name;
        EXPECT_TRUE(splitter->SetSetting(c.name, c.changed));
        EXPECT_EQ(splitter->Setting(c.name), c.changed) << c.name;
        // Read back from the widget as well, since the value is held in two places that must
        // agree.
        EXPECT_EQ(splitter->Widget()->property(c.name).toInt(), c.changed) << c.name;
    }
    EXPECT_FALSE(splitter->SetSetting("Position", 3)); // served by accessors, not stored
    EXPECT_FALSE(splitter->Setting("NoSuchSetting"));
}

TEST_F(SplitterControlTest, MovesItsControlsAndReportsTheDistance) {
    splitter->AddControl(left, true);
    splitter->AddControl(right, false);
    splitter->OpenControl();
    QSignalSpy moved(splitter, &SplitterControl::SplitterMoved);

    splitter->SetPosition(120);
    EXPECT_EQ(splitter->Position(), 120);
    // The bar moves from 100 to 120. Left grows to 120; right starts at 120 + 14 = 134 and keeps
    // 400 - 134 = 266.
    EXPECT_EQ(left->geometry(), QRect(0, 0, 120, 150));
    EXPECT_EQ(right->geometry(), QRect(134, 0, 266, 150));
    ASSERT_EQ(moved.count(), 1);
    // The signal carries the distance moved, 120 - 100 = 20, not the new position.
    EXPECT_EQ(moved.at(0), (QList<QVariant>{20, 0}));
}

TEST_F(SplitterControlTest, IteratesOverItsControlsInTheOrderAdded) {
    splitter->AddControl(left, true);
    splitter->AddUnmanagedControl(right, false);
    EXPECT_TRUE(splitter->NextIsBefore());
    // Peeking leaves the iterator where it is, so the GetNext that follows returns the same
    // control.
    EXPECT_EQ(splitter->PeekNext(), left);
    EXPECT_EQ(splitter->GetNext(), left);
    EXPECT_FALSE(splitter->NextIsBefore());
    EXPECT_EQ(splitter->GetNext(), right);
    EXPECT_FALSE(splitter->HasNext());
    EXPECT_EQ(splitter->GetNext(), nullptr);
    splitter->MoveFirst();
    EXPECT_EQ(splitter->GetNext(), left);
}

TEST_F(SplitterControlTest, DocksAndUndocksThroughItsMembers) {
    splitter->AddControl(left, true);
    splitter->SetSetting("DockBefore", 1);
    // The spy must exist before the window is shown, or it would miss the signal.
    QSignalSpy opened(splitter, &SplitterControl::Open);
    window->show(); // opening hooks the events
    EXPECT_EQ(opened.count(), 1);
    QSignalSpy docked(splitter, &SplitterControl::Docked);
    QSignalSpy undocked(splitter, &SplitterControl::Undocked);

    splitter->Dock(true);
    EXPECT_TRUE(splitter->IsDocked());
    // This equals the initial MinBeforeArea of 35, not the initial DockBeforeSize of 40.
    EXPECT_EQ(splitter->Position(), 35);
    EXPECT_TRUE(left->isHidden());
    EXPECT_EQ(docked.count(), 1);

    splitter->Undock();
    EXPECT_FALSE(splitter->IsDocked());
    // Undocking brings back the position held before docking.
    EXPECT_EQ(splitter->Position(), 100);
    EXPECT_EQ(undocked.count(), 1);
}

TEST_F(SplitterControlTest, TakesAClickOnlyInTheBandAcrossItsMiddle) {
    splitter->OpenControl();
    QSignalSpy down(splitter, &SplitterControl::MouseDown);
    const ArdvelsControlCallbacks* cb = splitter->Record()->callbacks;
    ASSERT_TRUE(cb && cb->mouseDown && cb->mouseUp);
    // Window coordinates: the bar's middle is x = 107; 4 pixels off it misses.
    EXPECT_EQ(cb->mouseDown(splitter->Object().Get(), 111, 20, 0), 0);
    EXPECT_EQ(down.count(), 0);
    // At 110 the click is 3 pixels off the middle and is taken, which the callback reports by
    // returning 1.
    EXPECT_EQ(cb->mouseDown(splitter->Object().Get(), 110, 20, 0), 1);
    cb->mouseUp(splitter->Object().Get(), 110, 20);
    ASSERT_EQ(down.count(), 1);
    // The signal's coordinates are relative to the bar: 110 - 100 = 10, while y stays 20 because
    // the bar sits at y = 0.
    EXPECT_EQ(down.at(0), (QList<QVariant>{10, 20}));
}

// The host's contextual-menu test, as a global function the splitter loads by its text.
bool contextualClick = false;
uint8_t isCMMClick() {
    return contextualClick ? 1 : 0;
}
// The cast drops the function's type, so the compiler cannot check it against the declaration
// text; the two must be kept in step by hand.
ArdvelsMethodRecord isCMMClickRecord = {reinterpret_cast<ArdvelsFunction>(&isCMMClick), nullptr,
                                        "IsCMMClick() as Boolean"};

TEST_F(SplitterControlTest, AContextualMenuClickNeverCountsTowardsADoubleClick) {
    host->RegisterFunction(&isCMMClickRecord);
    splitter->AddControl(right, false);
    splitter->SetSetting("DockAfter", 1);
    splitter->SetSetting("DoubleClickAction", 2);
    splitter->OpenControl();
    const ArdvelsControlCallbacks* cb = splitter->Record()->callbacks;
    ArdvelsObject* o = splitter->Object().Get();
    struct Click {
        bool contextual;
        bool docked; // after the click
    };
    // Two contextual clicks, then a plain one: none pairs; the second plain click docks.
    const Click clicks[] = {{true, false}, {true, false}, {false, false}, {false, true}};
    for (const Click& c : clicks) {
        contextualClick = c.contextual;
        // Position and modifier argument are the same for each click, so the contextual flag is
        // what tells the clicks apart. The third click is plain but follows a contextual one and
        // stays single; the fourth pairs with the third.
        cb->mouseDown(o, 107, 20, 0);
        cb->mouseUp(o, 107, 20);
        EXPECT_EQ(splitter->IsDocked(), c.docked);
    }
    // The flag is a global and outlives the test.
    contextualClick = false;
}

TEST_F(SplitterControlTest, TheSecondDrawingEntryDrawsWithoutTheFirstRedrawSteps) {
    splitter->OpenControl();
    QSignalSpy initial(splitter, &SplitterControl::InitialPosition);
    QSignalSpy painted(splitter, &SplitterControl::Paint);
    QImage image(400, 150, QImage::Format_ARGB32);
    // On a black ground, a white pixel must come from the drawing.
    image.fill(Qt::black);
    {
        // The inner scope ends the painter before the image is read. The graphics object, made
        // from the painter's address, is declared after it and so goes first.
        QPainter painter(&image);
        const HostObject graphics = HostObject::Adopt(HostObject::GraphicsForContext(&painter));
        const ArdvelsControlCallbacks* cb = splitter->Record()->callbacks;
        ASSERT_TRUE(cb && cb->drawInto && cb->redraw);
        // This entry runs before redraw, so a count of zero shows that it does not report the
        // initial position itself.
        cb->drawInto(splitter->Object().Get(), graphics.Get());
        EXPECT_EQ(initial.count(), 0);
        EXPECT_EQ(painted.count(), 1);
        cb->redraw(splitter->Object().Get(), graphics.Get());
        EXPECT_EQ(initial.count(), 1);
    }
    // The grooves land on the bar, in window coordinates: a white line at column 100 + 7 + 1 - 3.
    EXPECT_EQ(image.pixelColor(105, 75), QColor(Qt::white));
}

TEST_F(SplitterControlTest, GoesWithItsWindow) {
    // The fixture's own window goes first and its deferred deletions are carried out, so that the
    // baseline count does not include objects that would vanish later.
    window.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const int live = HostObject::LiveCount();
    {
        QWidget w;
        auto* s = new SplitterControl(&w);
        auto* other = new QLabel(&w);
        s->AddControl(other, true);
        s->OpenControl();
        // Shows that the count does rise with a living splitter; otherwise the final comparison
        // would prove nothing.
        EXPECT_GT(HostObject::LiveCount(), live);
    }
    // No event loop runs here, so deferred deletions have to be delivered by hand before counting.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(HostObject::LiveCount(), live);
}

} // namespace
