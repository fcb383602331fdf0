/*
 * Runs the end of a session for each cause and checks which stores were called and which ending
 * followed. The fixture swaps the real quit and database close for counters, so the test program
 * survives Run(). SessionEnd keeps its state across calls, so it is reset before and after each
 * case. A separate test checks which platform messages count as a lost display.
 */
#include "framework/SessionEnd.h"

#include <QObject>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

struct Case {
    const char* name;
    SessionEnd::Cause cause;
    int quits;       // the orderly quit
    int closes;      // the database closed at once
    bool endingThen; // forms told not to ask, once it ran
};

// Named in a log as in the test's name.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class SessionEndCauses : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        SessionEnd::ResetForTests({.quit = [this] { ++m_quits; }, .closeNow = [this] { ++m_closes; }});
    }
    // The handlers set in SetUp capture this, so they must be replaced before the fixture is
    // destroyed.
    void TearDown() override { SessionEnd::ResetForTests(); }
    int m_quits = 0, m_closes = 0;
};

} // namespace

TEST_P(SessionEndCauses, EveryLiveStoreRunsThenTheEndTheCauseNeeds) {
    const Case& c = GetParam();
    QStringList ran;
    auto kept = std::make_unique<QObject>();
    auto gone = std::make_unique<QObject>();
    SessionEnd::AddStore(kept.get(), [&] { ran << "kept" << (SessionEnd::Ending() ? "ending" : "not ending"); });
    SessionEnd::AddStore(gone.get(), [&] { ran << "gone"; });
    // The object given to AddStore bounds the store's life: with it destroyed, its callback must
    // not run, so "gone" never shows up in the list.
    gone.reset();

    SessionEnd::Run(c.cause);
    // Ending() is already true while the stores run, even for a commit request, where it is false
    // again once Run() returns.
    EXPECT_EQ(ran, (QStringList{"kept", "ending"}));
    EXPECT_EQ(m_quits, c.quits);
    EXPECT_EQ(m_closes, c.closes);
    EXPECT_EQ(SessionEnd::Ending(), c.endingThen);

    // A second cause finds the program ending already; after a commit request the next one runs.
    SessionEnd::Run(SessionEnd::Cause::Signal);
    // Each run of the kept store adds two entries, so 2 means the second Run() was ignored and 4
    // means it ran the store again.
    EXPECT_EQ(ran.size(), c.endingThen ? 2 : 4);
}

INSTANTIATE_TEST_SUITE_P(Causes, SessionEndCauses,
                         ::testing::Values(Case{"Signal", SessionEnd::Cause::Signal, 1, 0, true},
                                           Case{"LostDisplay", SessionEnd::Cause::LostDisplay, 0, 1, true},
                                           Case{"CommitRequest", SessionEnd::Cause::SessionManager, 0, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SessionEndMessages, TheDisplaysBrokenConnectionIsKnownByThePlatformsWords) {
    EXPECT_TRUE(SessionEnd::IsLostDisplayMessage("The X11 connection broke (error 1). Did the X11 server die?"));
    EXPECT_TRUE(SessionEnd::IsLostDisplayMessage("The X11 connection broke: I/O error (code 1)"));
    EXPECT_FALSE(SessionEnd::IsLostDisplayMessage("QXcbConnection: XCB error: 3 (BadWindow)"));
}
