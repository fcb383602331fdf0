// The hold on a database file between copies of the program of different users of one computer,
// each in a process of its own under its own user ID.
#include "framework/database/FileHold.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <csignal>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Result = fw::FileHold::Result;

QString nameOf(uid_t uid) {
    const passwd* entry = ::getpwuid(uid);
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(uid);
}

// A copy of the program run by another user: it takes the hold, tells what it got, and keeps a
// hold it got until Stop, which ends it the way a crash does.
class CopyOfUser {
public:
    CopyOfUser(uid_t uid, const QString& file) {
        int told[2];
        if (::pipe(told) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(told[0]);
            if (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)
                ::_exit(1);
            Result result = Result::Unlockable;
            fw::FileHolder holder;
            QString error;
            const auto hold = fw::FileHold::Take(file, &result, &holder, &error);
            const QByteArray report =
                QStringLiteral("%1\n%2\n%3\n%4\n").arg(int(result)).arg(holder.pid).arg(holder.user, error).toUtf8();
            if (::write(told[1], report.constData(), report.size()) == report.size() && hold)
                ::pause();
            ::_exit(0);
        }
        ::close(told[1]);
        QByteArray report;
        char buffer[512];
        for (ssize_t n; (n = ::read(told[0], buffer, sizeof buffer)) > 0;) {
            report.append(buffer, n);
            if (report.count('\n') >= 4)
                break;
        }
        ::close(told[0]);
        const QStringList lines = QString::fromUtf8(report).split(QLatin1Char('\n'));
        result = Result(lines.value(0, QStringLiteral("3")).toInt());
        holder.pid = lines.value(1).toLongLong();
        holder.user = lines.value(2);
        error = lines.value(3);
    }
    ~CopyOfUser() { Stop(); }
    CopyOfUser(const CopyOfUser&) = delete;
    CopyOfUser& operator=(const CopyOfUser&) = delete;

    void Stop() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }
    pid_t Pid() const { return m_pid; }

    Result result = Result::Unlockable;
    fw::FileHolder holder; // whom the hold named
    QString error;

private:
    pid_t m_pid = 0;
};

} // namespace

// A colleague's copy holds the file: the second user is told whose copy it is (not that the folder
// cannot be written), and once that copy has crashed its lock file is taken over with a word.
TEST(FileHoldOfAnotherUser, IsNamedWithThatUserAndTakenOverOnceThatCopyStopped) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "two user IDs need a test run as root";
    constexpr uid_t kFirst = 65534, kSecond = 1;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString file = dir.filePath(QStringLiteral("ArdvelsDB.rsd"));
    const QString lockFile = fw::FileHold::LockFileOf(file);

    CopyOfUser first(kFirst, file);
    ASSERT_EQ(first.result, Result::Held) << first.error.toStdString();
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, kFirst);
    EXPECT_EQ(info.st_mode & 0777, 0644u);

    {
        const CopyOfUser second(kSecond, file);
        EXPECT_EQ(second.result, Result::HeldElsewhere) << second.error.toStdString();
        EXPECT_EQ(second.holder.pid, first.Pid());
        EXPECT_EQ(second.holder.user, nameOf(kFirst));
    }

    const pid_t crashed = first.Pid();
    first.Stop();
    const CopyOfUser second(kSecond, file);
    EXPECT_EQ(second.result, Result::TakenOver) << second.error.toStdString();
    EXPECT_EQ(second.holder.pid, crashed);
    EXPECT_EQ(second.holder.user, nameOf(kFirst));
    fw::FileHolder now;
    ASSERT_TRUE(fw::FileHold::ReadHolder(lockFile, &now));
    EXPECT_EQ(now.pid, second.Pid());
    EXPECT_EQ(now.user, nameOf(kSecond));
    ASSERT_EQ(::stat(QFile::encodeName(lockFile).constData(), &info), 0);
    EXPECT_EQ(info.st_uid, kSecond);

    // The first user's own copy, started again, is told it is the second user's now.
    const CopyOfUser again(kFirst, file);
    EXPECT_EQ(again.result, Result::HeldElsewhere) << again.error.toStdString();
    EXPECT_EQ(again.holder.user, nameOf(kSecond));
}

// An older run's lock file, owner-only and without a user line, names its owner.
TEST(FileHoldOfAnotherUser, AnOwnerOnlyLockFileNamesItsOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "two user IDs need a test run as root";
    constexpr uid_t kFirst = 65534, kSecond = 1;
    QTemporaryDir dir;
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
    const QString file = dir.filePath(QStringLiteral("ArdvelsDB.rsd"));
    const QByteArray lockFile = QFile::encodeName(fw::FileHold::LockFileOf(file));
    const QByteArray content("4242\n" + QSysInfo::machineHostName().toUtf8() + "\nArdvels\n2026-12-01T08:00:00Z\n");
    {
        QFile old(QString::fromLocal8Bit(lockFile));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(content);
    }
    ASSERT_EQ(::chown(lockFile.constData(), kFirst, kFirst), 0);
    ASSERT_EQ(::chmod(lockFile.constData(), 0600), 0);

    const CopyOfUser second(kSecond, file);
    EXPECT_EQ(second.result, Result::HeldElsewhere) << second.error.toStdString();
    EXPECT_EQ(second.holder.user, nameOf(kFirst));

    // Readable, it is a stopped copy's: taken over, and its owner named.
    ASSERT_EQ(::chmod(lockFile.constData(), 0644), 0);
    const CopyOfUser third(kSecond, file);
    EXPECT_EQ(third.result, Result::TakenOver) << third.error.toStdString();
    EXPECT_EQ(third.holder.pid, 4242);
    EXPECT_EQ(third.holder.user, nameOf(kFirst));
}
