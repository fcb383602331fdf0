// The harness itself: a journey that cannot start says what is missing, stops what it started and,
// once it had started anything, keeps its folder; a program that ends badly fails its journey.
#include "tests/journeys/support/Journey.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Processes of which this test program is the parent, zombies aside.
int LivingChildren() {
    int n = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // Entries of /proc that are not processes have no such file to read, and a process may end
        // between the listing and this open; both are passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold spaces, what follows its ")" does not.
        const QString line = QString::fromLocal8Bit(stat.readAll());
        // The +2 steps over the ")" and the blank after it. From "42 (my app) S 17 ..." this
        // leaves "S 17 ...", so fields[0] is the state and fields[1] the parent's pid.
        const QStringList fields = line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (fields.size() > 1 && fields[0] != QLatin1String("Z") && fields[1].toLong() == long(getpid()))
            ++n;
    }
    return n;
}

// Each road runs a session with PATH reduced to one folder, in which a single tool is missing or
// replaced and the others link to the installed ones. The failure can then be put down to that
// tool alone.
TEST(JourneyHarness, AFailedStartSaysWhyStopsWhatItStartedAndKeepsWhatItMade) {
    const struct {
        const char* name;
        const char* replaced;
        const char* script; // its stand-in, none: missing
        const char* said;
        // Whether the session's folder must still be there after the failed start.
        bool kept;
    } roads[] = {
        {"xdotool missing", "xdotool", nullptr, "not installed: xdotool", false},
        {"openbox fails", "openbox", "#!/bin/sh\nexit 1\n", "openbox ended at its start", true},
    };
    // Both variables belong to the whole test process, so their values are kept here and put back
    // after each road.
    const QByteArray path = qgetenv("PATH"), tmp = qgetenv("TMPDIR");
    // A road whose stand-ins cannot be made is reported and the next one still runs.
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        QTemporaryDir bin, scratch;
        bool ready = true;
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "import"}) {
            const QString target = bin.filePath(QLatin1String(tool));
            if (qstrcmp(tool, road.replaced) != 0) {
                const bool linked = QFile::link(QStandardPaths::findExecutable(QLatin1String(tool)), target);
                EXPECT_TRUE(linked) << tool;
                ready = ready && linked;
            } else if (road.script) {
                // f is closed at the end of this block, before the session starts; Linux refuses
                // to execute a file that is still open for writing.
                QFile f(target);
                const bool written = f.open(QIODevice::WriteOnly) && f.write(road.script) > 0;
                EXPECT_TRUE(written) << tool;
                ready = ready && written;
                f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        }
        // Nothing in the environment has been changed yet, so there is nothing to put back.
        if (!ready)
            continue;
        qputenv("PATH", bin.path().toLocal8Bit());
        qputenv("TMPDIR", scratch.path().toLocal8Bit());
        std::string said;
        try {
            // The constructor is expected to throw. If it does not, said stays empty and the
            // search for the message below fails.
            journey::Session s(QStringLiteral("harness_failed_start"));
        } catch (const journey::StepFailed& e) {
            said = e.what();
        }
        // Reached after a failed start too, because the exception is caught above; the next road
        // again finds the installed tools.
        qputenv("PATH", path);
        qputenv("TMPDIR", tmp);
        EXPECT_NE(said.find(road.said), std::string::npos) << said;
        EXPECT_EQ(LivingChildren(), 0) << "Xvfb or openbox left running";
        // TMPDIR pointed at this road's own scratch folder, so folders left by other runs are not
        // counted.
        const QStringList made = QDir(scratch.path()).entryList({QStringLiteral("ardvels-journey-*")}, QDir::Dirs);
        EXPECT_EQ(made.size(), road.kept ? 1 : 0) << made.join(QLatin1Char(' ')).toStdString();
        // The size check above does not stop the test when it fails, so first() needs its own
        // guard against an empty list.
        if (road.kept && !made.isEmpty()) {
            EXPECT_TRUE(QFile::exists(scratch.filePath(made.first() + QStringLiteral("/xvfb.log"))));
        }
    }
}

// Stand-ins for the program, each ending one way: how the journey takes it, whether it waits for
// the end (WaitAppExit) or leaves the program to the end of the session.
TEST(JourneyHarness, AProgramThatEndsBadlyFailsItsJourneyAndKeepsItsLog) {
    const struct {
        const char* name;
        const char* script;
        // True when the journey calls WaitAppExit, false when it only watches for the end and
        // leaves the verdict to the session's destructor.
        bool waited;
        const char* said; // none: the journey passes
    } roads[] = {
        {"a clean end", "exit 0", true, nullptr},
        {"a status", "exit 3", true, "ended with status 3"},
        {"a leak report at quit", "echo '==7==ERROR: LeakSanitizer: detected memory leaks' >&2; exit 0", true,
         "ERROR: LeakSanitizer: detected memory leaks"},
        {"a crash not waited for", "kill -SEGV $$", false, "was ended by signal 11"},
        {"no end", "exec sleep 600", true, "did not end (waited 1 s) and was killed"},
    };
    const QByteArray appDir = qgetenv("ARDVELS_APP_DIR"), tmp = qgetenv("TMPDIR");
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        QTemporaryDir app, scratch;
        QFile program(app.filePath(QStringLiteral("Ardvels")));
        const bool written =
            program.open(QIODevice::WriteOnly) && program.write(QByteArray("#!/bin/sh\n") + road.script + "\n") > 0;
        EXPECT_TRUE(written) << "the stand-in program was not written";
        if (!written)
            continue;
        // Closing writes out the buffered script and lets it be executed, which Linux refuses
        // while the file is open for writing.
        program.close();
        program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("ARDVELS_APP_DIR", app.path().toLocal8Bit());
        qputenv("TMPDIR", scratch.path().toLocal8Bit());
        std::string said;
        // The session lives inside the try block, so it is destroyed before the lambda returns,
        // and a failure reported at its end still falls within the call.
        const auto journey = [&] {
            try {
                journey::Session s(QStringLiteral("harness_program_end"));
                if (road.waited)
                    s.WaitAppExit(journey::Ms(1000));
                else
                    s.WaitUntil([&] { return !s.AppRunning(); }, QStringLiteral("the stand-in did not end"));
            } catch (const journey::StepFailed& e) {
                said = e.what();
            }
        };
        if (road.waited) {
            journey();
        } else {
            // This failure is recorded by GoogleTest, not thrown. The macro takes it up and passes
            // only if there is exactly one non-fatal failure containing road.said, so a road that
            // is not waited for must name a message.
            EXPECT_NONFATAL_FAILURE(journey(), road.said);
        }
        qputenv("ARDVELS_APP_DIR", appDir);
        qputenv("TMPDIR", tmp);
        if (road.waited && road.said) {
            EXPECT_NE(said.find(road.said), std::string::npos) << said;
        } else {
            // Holds for the clean end and for the crash not waited for: neither may throw
            // StepFailed.
            EXPECT_EQ(said, "");
        }
        const QStringList kept = QDir(scratch.path()).entryList({QStringLiteral("ardvels-journey-*")}, QDir::Dirs);
        // Each road that names a message must leave one folder, thrown or recorded alike; the
        // clean end must leave none.
        EXPECT_EQ(kept.size(), road.said ? 1 : 0) << kept.join(QLatin1Char(' ')).toStdString();
        if (road.said && !kept.isEmpty()) {
            EXPECT_TRUE(QFile::exists(scratch.filePath(kept.first() + QStringLiteral("/ardvels.log"))));
        }
    }
}

} // namespace
