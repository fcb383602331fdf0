#include "framework/BusyScope.h"
#include "framework/testing/ScriptedUiServices.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

// While a long operation runs, the busy cursor shows and the heartbeat lets posted work (the
// repaints) through; afterwards both are as they were.
TEST(BusyScope, BusyCursorAndEventsWhileItLasts) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        const fw::BusyScope busy;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        fw::Heartbeat();
        EXPECT_TRUE(ran);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    int beats = 0;
    fw::SetHeartbeatHandler([&beats] { ++beats; }, 0);
    { const fw::BusyScope busy; }
    fw::Heartbeat();
    EXPECT_EQ(beats, 1); // the handler from before is back
    fw::SetHeartbeatHandler({});
}

// With a caption, a loop that tells its length reports how far it came, the last rows included
// (the interval lets only the first beat through), and the progress goes down at the end.
TEST(BusyScope, ReportsTheProgressOfALoopThatToldItsLength) {
    fw::ScopedScriptedUi ui;
    {
        const fw::BusyScope busy;
        fw::HeartbeatExpect(3);
        fw::Heartbeat();
    }
    EXPECT_TRUE(ui->progress().isEmpty());
    EXPECT_EQ(ui->progressEnds(), 0);
    {
        const fw::BusyScope busy(QStringLiteral("Copying…"));
        fw::Heartbeat(); // before the length is known: nothing to report
        fw::HeartbeatExpect(3);
        for (int i = 0; i < 3; ++i)
            fw::Heartbeat();
        EXPECT_EQ(fw::HeartbeatCount(), 3);
    }
    ASSERT_EQ(ui->progress().size(), 1);
    EXPECT_EQ(ui->progress().last().caption, QStringLiteral("Copying…"));
    EXPECT_EQ(ui->progress().last().value, 3);
    EXPECT_EQ(ui->progress().last().maximum, 3);
    EXPECT_EQ(ui->progressEnds(), 1);
}
