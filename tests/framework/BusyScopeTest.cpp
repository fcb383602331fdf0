#include "framework/BusyScope.h"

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
    {
        const fw::BusyScope busy;
    }
    fw::Heartbeat();
    EXPECT_EQ(beats, 1); // the handler from before is back
    fw::SetHeartbeatHandler({});
}
