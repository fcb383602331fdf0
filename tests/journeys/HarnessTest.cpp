// The harness itself: a journey that cannot start says what is missing, stops what it started and,
// once it had started anything, keeps its folder.
#include "tests/journeys/support/Journey.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Processes of which this test program is the parent, zombies aside.
int LivingChildren() {
    int n = 0;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (name) state ppid ...: the name may hold spaces, what follows its ")" does not.
        const QString line = QString::fromLocal8Bit(stat.readAll());
        const QStringList fields = line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        if (fields.size() > 1 && fields[0] != QLatin1String("Z") && fields[1].toLong() == long(getpid()))
            ++n;
    }
    return n;
}

TEST(JourneyHarness, AFailedStartSaysWhyStopsWhatItStartedAndKeepsWhatItMade) {
    const struct {
        const char* name;
        const char* replaced;
        const char* script; // its stand-in, none: missing
        const char* said;
        bool kept;
    } roads[] = {
        {"xdotool missing", "xdotool", nullptr, "not installed: xdotool", false},
        {"openbox fails", "openbox", "#!/bin/sh\nexit 1\n", "openbox ended at its start", true},
    };
    const QByteArray path = qgetenv("PATH"), tmp = qgetenv("TMPDIR");
    for (const auto& road : roads) {
        SCOPED_TRACE(road.name);
        QTemporaryDir bin, scratch;
        for (const char* tool : {"Xvfb", "openbox", "xdotool", "xprop", "xwininfo", "import"}) {
            const QString target = bin.filePath(QLatin1String(tool));
            if (qstrcmp(tool, road.replaced) != 0) {
                ASSERT_TRUE(QFile::link(QStandardPaths::findExecutable(QLatin1String(tool)), target)) << tool;
            } else if (road.script) {
                QFile f(target);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(road.script) > 0);
                f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            }
        }
        qputenv("PATH", bin.path().toLocal8Bit());
        qputenv("TMPDIR", scratch.path().toLocal8Bit());
        std::string said;
        try {
            journey::Session s(QStringLiteral("harness_failed_start"));
        } catch (const journey::StepFailed& e) {
            said = e.what();
        }
        qputenv("PATH", path);
        qputenv("TMPDIR", tmp);
        EXPECT_NE(said.find(road.said), std::string::npos) << said;
        EXPECT_EQ(LivingChildren(), 0) << "Xvfb or openbox left running";
        const QStringList made = QDir(scratch.path()).entryList({QStringLiteral("ardvels-journey-*")}, QDir::Dirs);
        EXPECT_EQ(made.size(), road.kept ? 1 : 0) << made.join(QLatin1Char(' ')).toStdString();
        if (road.kept && !made.isEmpty()) {
            EXPECT_TRUE(QFile::exists(scratch.filePath(made.first() + QStringLiteral("/xvfb.log"))));
        }
    }
}

} // namespace
