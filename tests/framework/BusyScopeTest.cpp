#include "framework/BusyScope.h"
#include "framework/Window.h"
#include "framework/testing/ScriptedUiServices.h"

#include <QCursor>
#include <QFile>
#include <QGuiApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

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

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BUSY_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(BUSY_TEST_ASAN) || !defined(__GLIBC__)
#define BUSY_TEST_OWN_ALLOCATOR 1
#endif

namespace {
[[maybe_unused]] qint64 residentBytes() {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// About 40 MB in rows, freed but for one row in a hundred: the freed ones lie below those kept,
// where freeing alone gives nothing back. Returns the resident level then.
[[maybe_unused]] qint64 freeMostRows(std::vector<std::unique_ptr<char[]>>& kept) {
    std::vector<std::unique_ptr<char[]>> rows;
    for (int i = 0; i < 100000; ++i) {
        rows.emplace_back(new char[400]);
        std::memset(rows.back().get(), 1, 400);
    }
    for (size_t i = 0; i < rows.size(); i += 100)
        kept.push_back(std::move(rows[i]));
    rows.clear();
    rows.shrink_to_fit();
    return residentBytes();
}
} // namespace

// What a long command freed, or a window that showed the project, goes back to the system when it
// ends, not only when the heap's top happens to be free.
TEST(BusyScope, ItAndAClosedWindowGiveBackWhatTheyFreed) {
#if defined(BUSY_TEST_OWN_ALLOCATOR)
    GTEST_SKIP() << "the sanitizer's allocator keeps its own pages";
#else
    std::vector<std::unique_ptr<char[]>> kept;
    qint64 before = 0;
    {
        const fw::BusyScope busy;
        before = freeMostRows(kept);
    }
    EXPECT_LT(residentBytes(), before - 20 * 1024 * 1024);

    auto* window = new fw::Window;
    window->show();
    before = freeMostRows(kept);
    window->close(); // deleted on close
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_LT(residentBytes(), before - 20 * 1024 * 1024);
#endif
}
