// A work paper typed into the real window is stored once typing pauses; the rest, typed just before
// the session ends under the program, is stored before it ends: on SIGTERM (as logout and shutdown
// send), after which the next start opens the database without a word and shows the whole text, and
// when the display itself goes away.
#include "tests/journeys/support/AppWindows.h"
#include "tests/journeys/support/Journey.h"
#include "tests/journeys/support/StoredData.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <unistd.h>

using namespace journey;

namespace {

const QString kProject = QStringLiteral("ACME27");

// The first task's work step as the file holds it now; read from a copy while the program runs.
QString storedStep(Session& s, bool running) {
    std::unique_ptr<StoredData> copy;
    std::optional<StoredData> file;
    StoredData* db = nullptr;
    if (running) {
        copy = StoredData::Snapshot(s.DatabaseFile(), s.TempDir() + QStringLiteral("/snapshot.rsd"));
        db = copy.get();
    } else {
        db = &file.emplace(s.DatabaseFile());
    }
    if (!db || !db->IsOpen())
        return QStringLiteral("<not readable>");
    for (const ArdvelPtr& av : db->WorkPapers(kProject))
        if (av->avReference == QLatin1String("1"))
            return RunsOf(av->workStep).Text();
    return QStringLiteral("<no task 1>");
}

// The project made and opened, a text typed into the first task's work step and stored after the
// pause; returns the text stored first.
QString typeAndPause(Session& s, XWindow& chooser, XWindow& main) {
    chooser = RunWizard(s, kProject, QStringLiteral("Acme Ltd"), {QStringLiteral("Payroll")});
    main = OpenProject(s, chooser, 1, kProject);

    s.Step(QStringLiteral("type into the first task's work step and pause"));
    ClickTreeRow(s, main, 1);
    // The wizard's tasks start with a text of their own; the typing goes after it.
    const QString start = storedStep(s, true);
    ClickEditor(s, main, Editor::WorkStep);
    s.Key(QStringLiteral("ctrl+End"));
    s.Type(QStringLiteral("Counted the petty cash"));
    s.WaitUntil([&] { return storedStep(s, true) == start + QLatin1String("Counted the petty cash"); },
                QStringLiteral("the text was not stored after the pause"), 20s);
    return start;
}

// More typed and taken by the program, then the session ended by end while the autosave's pause
// still runs: only the session's end can store that text. Where the pause ran out first (a slow
// machine), another word starts it again. Returns the whole text typed.
QString typeMoreAndEnd(Session& s, const QString& start, const std::function<void()>& end) {
    s.Step(QStringLiteral("type more and end the session within the autosave's pause"));
    QString typed = start + QStringLiteral("Counted the petty cash");
    for (const QString& word :
         {QStringLiteral(" on Friday"), QStringLiteral(" and Monday"), QStringLiteral(" again")}) {
        s.Type(word);
        typed += word;
        // The popup menu opens once the program has taken every key typed before it.
        OpenMenuByKeys(s, QStringLiteral("Menu"));
        const QStringList withMenu = s.VisibleWindows();
        s.Key(QStringLiteral("Escape"));
        s.WaitUntil([&] { return s.VisibleWindows().size() < withMenu.size(); },
                    QStringLiteral("the popup menu did not close"));
        if (storedStep(s, true) != typed) {
            end();
            return typed;
        }
    }
    s.Fail(QStringLiteral("the autosave stored every word before the session could be ended"));
}

} // namespace

TEST(Journeys, SessionEndStoresTheTypedWorkPaper) {
    Session s(QStringLiteral("session_end_sigterm"));
    XWindow chooser, main;
    const QString start = typeAndPause(s, chooser, main);
    const QString typed = typeMoreAndEnd(s, start, [&] { SignalProgram(s, main, SIGTERM); });
    s.WaitAppExit();
    EXPECT_EQ(storedStep(s, false), typed);

    s.Step(QStringLiteral("start again: the database opens and the task shows the whole text"));
    s.StartApp();
    chooser = WaitChooser(s);
    main = OpenProject(s, chooser, 1, kProject);
    ClickTreeRow(s, main, 1);
    s.KeepScreen();
    QuitFromChooser(s, main, chooser);
    EXPECT_EQ(storedStep(s, false), typed);
}

TEST(Journeys, LostDisplayStoresTheTypedWorkPaper) {
    Session s(QStringLiteral("session_end_lost_display"));
    XWindow chooser, main;
    const QString start = typeAndPause(s, chooser, main);
    s.KeepScreen();

    // The display server is this test's own child.
    pid_t server = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...
        const QString line = QString::fromLatin1(stat.readAll());
        const QStringList after = line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (line.contains(QLatin1String("(Xvfb)")) && after.size() > 1 && after[1].toLongLong() == ::getpid())
            server = pid_t(entry.toLongLong());
    }
    ASSERT_GT(server, 0) << "no display server started by this test";
    // The platform ends the program itself, with a status of its own.
    s.ExpectAppStatus(1);
    const QString typed = typeMoreAndEnd(s, start, [&] {
        if (::kill(server, SIGTERM) != 0)
            s.Fail(QStringLiteral("the display server was not stopped"));
    });
    s.Step(QStringLiteral("the display went away"));
    s.WaitUntil([&] { return !s.AppRunning(); }, QStringLiteral("Ardvels did not end without its display"));
    EXPECT_EQ(storedStep(s, false), typed);
}
