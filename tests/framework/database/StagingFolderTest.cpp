// What a run that was killed while it made a file leaves behind, and what a start of the program
// removes of it.
#include "framework/database/StagingFolder.h"
#include "framework/AppFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A run in another process that makes its staged file beside target and stops there, until Kill.
class StoppedRun {
public:
    // Returns once the child has reported, so the staged file is already on disk when a test goes
    // on. The child keeps its StagingFolder on the stack and leaves by _exit or a signal, so the
    // destructor that would tidy up does not run. If the pipe or the fork fails, Folder() stays
    // empty, which the tests assert against first.
    explicit StoppedRun(const QString& target) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            const fw::StagingFolder staging(target, QStringLiteral("replica.avr"));
            QFile made(staging.StagedFile());
            const bool written = made.open(QIODevice::WriteOnly) && made.write("a copy of the project") > 0;
            made.close();
            const QByteArray folder = QFileInfo(staging.StagedFile()).absolutePath().toUtf8() + '\n';
            if (written && ::write(ready[1], folder.constData(), size_t(folder.size())) == folder.size())
                ::pause();
            ::_exit(0);
        }
        char buffer[4096];
        // Blocks until the child's line arrives. The newline is counted in n, so a path of 20
        // bytes gives n = 21 and the text is cut back to 20.
        const ssize_t n = m_pid > 0 ? ::read(ready[0], buffer, sizeof buffer) : 0;
        if (n > 1)
            m_folder = QString::fromUtf8(buffer, int(n) - 1);
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~StoppedRun() { Kill(); }
    StoppedRun(const StoppedRun&) = delete;
    StoppedRun& operator=(const StoppedRun&) = delete;

    QString Folder() const { return m_folder; }
    // SIGKILL can't be caught, so the child gets no chance to clean up. The wait matters too: an
    // unreaped child still holds its process id and could pass for a running one. Zeroing m_pid
    // makes the destructor's second call do nothing.
    void Kill() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    pid_t m_pid = 0;
    QString m_folder;
};

class StagingFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_app.isValid() && m_saved.isValid());
        fw::SetApplicationFolder(m_app.path());
    }
    void TearDown() override { fw::SetApplicationFolder(QString()); }

    QTemporaryDir m_app;   // the program's folder, where the folders made are noted
    QTemporaryDir m_saved; // where the person saved to
};

TEST_F(StagingFolderTest, AStartRemovesWhatAKilledRunLeftButNotWhatALiveOneMakes) {
    StoppedRun killed(m_saved.filePath(QStringLiteral("P1.avr")));
    StoppedRun live(m_saved.filePath(QStringLiteral("P2.avr")));
    ASSERT_FALSE(killed.Folder().isEmpty());
    ASSERT_FALSE(live.Folder().isEmpty());
    killed.Kill();
    // Without this check the test would also pass if the folder had vanished with its process,
    // before RemoveLeftovers did anything.
    ASSERT_TRUE(QFileInfo::exists(killed.Folder()));

    fw::StagingFolder::RemoveLeftovers();
    EXPECT_FALSE(QFileInfo::exists(killed.Folder()));
    EXPECT_TRUE(QFileInfo::exists(live.Folder() + QStringLiteral("/replica.avr")));

    live.Kill();
    // The folder spared a moment ago must go now; the one difference is that its process has
    // ended.
    fw::StagingFolder::RemoveLeftovers();
    EXPECT_FALSE(QFileInfo::exists(live.Folder()));
    // Hidden entries are listed as well, since a leftover with a dot name would otherwise go
    // unseen.
    EXPECT_EQ(QDir(m_saved.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    // Nothing is left to note either.
    EXPECT_EQ(QDir(m_app.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

TEST_F(StagingFolderTest, AFolderThatHoldsMoreThanItsStagedFileStays) {
    StoppedRun killed(m_saved.filePath(QStringLiteral("P1.avr")));
    ASSERT_FALSE(killed.Folder().isEmpty());
    killed.Kill();
    // Stands beside replica.avr in the dead run's folder, so removing that folder with all its
    // contents would destroy a file the run never made.
    QFile own(killed.Folder() + QStringLiteral("/holiday.jpg"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();

    fw::StagingFolder::RemoveLeftovers();
    EXPECT_TRUE(QFileInfo::exists(own.fileName()));
}

TEST_F(StagingFolderTest, AFinishedRunLeavesNothingNoted) {
    {
        // The inner scope runs the destructor before the folders are listed. IsValid is asserted
        // because an object that had made nothing would leave both folders empty as well.
        const fw::StagingFolder staging(m_saved.filePath(QStringLiteral("P1.avr")), QStringLiteral("replica.avr"));
        ASSERT_TRUE(staging.IsValid());
    }
    EXPECT_EQ(QDir(m_app.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(QDir(m_saved.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

} // namespace
