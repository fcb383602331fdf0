/*
 * Runs a desktop program on a private X display so a test can drive it as a user would. A Session
 * copies the application's folder to a temporary one, then starts Xvfb, openbox and the program in
 * that order, since the later ones need the display number the first reports. Input and window
 * queries go through short-lived tools such as xdotool and xwininfo, and waits poll them until a
 * deadline. A failed step throws with the journey and step named. Starts of the program are
 * recorded in m_runs with a log each, and End stops the children, judges the runs and keeps the
 * files of a failure.
 */
#include "tests/journeys/support/Journey.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace journey {

namespace {

using Clock = std::chrono::steady_clock;

// The environment variable wins over the folder compiled in, so one test binary can run against
// another build. A variable set to an empty text still counts as set.
QString SourceAppDir() {
    return qEnvironmentVariable("ARDVELS_APP_DIR", QStringLiteral(ARDVELS_JOURNEY_APP_DIR));
}

// The programs a journey runs, with what each is for.
QStringList MissingTools() {
    const struct {
        const char* program;
        const char* use;
    } tools[] = {
        {"Xvfb", "the display"},        {"openbox", "the window manager"}, {"xdotool", "the input and the windows"},
        {"xprop", "window properties"}, {"xwininfo", "window geometry"},   {"import", "screenshots (ImageMagick)"}};
    // Collects all the missing names before returning, so one failed run tells everything that has
    // to be installed.
    QStringList missing;
    for (const auto& t : tools)
        if (QStandardPaths::findExecutable(QLatin1String(t.program)).isEmpty())
            missing << QStringLiteral("%1 (%2)").arg(QLatin1String(t.program), QLatin1String(t.use));
    return missing;
}

// Copies depth first and stops at the first failure, leaving what was copied so far. QFile::copy
// does not overwrite, so the target has to be a fresh folder.
bool CopyTree(const QString& from, const QString& to) {
    QDir src(from);
    if (!QDir().mkpath(to))
        return false;
    // Without QDir::Hidden, files whose names begin with a dot would be left out of the copy.
    for (const QFileInfo& fi : src.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + fi.fileName();
        if (fi.isDir()) {
            if (!CopyTree(fi.filePath(), target))
                return false;
        } else if (!QFile::copy(fi.filePath(), target)) {
            return false;
        }
    }
    return true;
}

// Reads what the child writes until it closes the pipe or the deadline passes.
QByteArray ReadAll(int fd, Clock::time_point deadline, bool untilNewline) {
    QByteArray out;
    char buf[4096];
    while (Clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        // Counted anew each round, so that many small reads together still end at the deadline.
        // With 0.4 ms left the cast gives 0, and a deadline just passed gives a negative number,
        // which poll takes as "wait forever"; the lower bound of 1 prevents both.
        const int left = int(std::chrono::duration_cast<Ms>(deadline - Clock::now()).count());
        const int r = poll(&p, 1, std::max(left, 1));
        if (r < 0 && errno == EINTR)
            continue;
        // Zero is the time-out, a negative result an error other than an interruption. Either way
        // what was read so far is returned.
        if (r <= 0)
            break;
        const ssize_t n = read(fd, buf, sizeof buf);
        // Zero means that no write end of the pipe is open any more. The caller must therefore
        // close its own write end before calling, or this end is never seen.
        if (n <= 0)
            break;
        out.append(buf, n);
        // For a child that goes on running after its answer, as Xvfb does: waiting for the pipe to
        // close could take the whole time.
        if (untilNewline && out.contains('\n'))
            break;
    }
    return out;
}

// What the sanitizers print at the head of a report.
const char* const kReportMarks[] = {"ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:"};

// The first report in the log, its first lines; empty when the log holds none.
QString SanitizerReport(const QString& logFile) {
    QFile f(logFile);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray log = f.readAll();
    qsizetype at = -1;
    // Keeps the smallest offset of all the marks, because their order in the array says nothing
    // about their order in the log.
    for (const char* mark : kReportMarks)
        if (const qsizetype i = log.indexOf(mark); i >= 0 && (at < 0 || i < at))
            at = i;
    if (at < 0)
        return {};
    // Goes back to the start of the line that holds the mark. In "ok\n==7==ERROR:
    // AddressSanitizer" the mark is at 8 and the newline at 2, so the text starts at 3 with
    // "==7==". On the first line lastIndexOf gives -1, which makes the start 0.
    return QString::fromLocal8Bit(log.mid(log.lastIndexOf('\n', at) + 1).split('\n').mid(0, 12).join('\n'));
}

// argv for execvp: the texts and the pointers into them.
struct Argv {
    // The pointers are taken after all the texts are in place and lead into them, so they hold
    // only while this object lives and its texts stay unchanged.
    explicit Argv(const QStringList& args) {
        for (const QString& a : args)
            texts.push_back(a.toLocal8Bit());
        for (QByteArray& t : texts)
            pointers.push_back(t.data());
        // execvp finds the end of the arguments by this null pointer.
        pointers.push_back(nullptr);
    }
    std::vector<QByteArray> texts;
    std::vector<char*> pointers;
};

} // namespace

// Turns a title into a regular expression for xdotool's search that matches the whole title and
// nothing longer: "Save (1)?" becomes "^Save \(1\)\?$". Unescaped, the brackets would form a group
// and the title would not match itself.
QString ExactTitle(const QString& title) {
    QString re;
    for (QChar c : title) {
        if (QStringLiteral("\\^$.|?*+()[]{}").contains(c))
            re += QLatin1Char('\\');
        re += c;
    }
    return QLatin1Char('^') + re + QLatin1Char('$');
}

Session::Session(const QString& name) : m_name(name) {
    Step(QStringLiteral("find the programs a journey runs"));
    if (const QStringList missing = MissingTools(); !missing.isEmpty())
        Fail(QStringLiteral("not installed: %1").arg(missing.join(QStringLiteral(", "))));
    // mkdtemp writes the folder's real name over the X's, so the template has to be a writable
    // buffer, and it is read again afterwards. A failure up to this point has no process to stop,
    // which is why it may lie outside the try block.
    QByteArray tmpl = (QDir::tempPath() + QStringLiteral("/ardvels-journey-XXXXXX")).toLocal8Bit();
    if (!mkdtemp(tmpl.data()))
        Fail(QStringLiteral("no temporary folder"));
    m_tempDir = QString::fromLocal8Bit(tmpl);
    m_appDir = m_tempDir + QStringLiteral("/app");
    // A constructor that throws runs no destructor: what was started is stopped here.
    try {
        Step(QStringLiteral("copy the application's folder"));
        if (!CopyTree(SourceAppDir(), m_appDir))
            Fail(QStringLiteral("could not copy %1").arg(SourceAppDir()));
        // The journey starts without these two files even when the source folder has them. A file
        // that is not there makes remove return false, which does not matter here.
        for (const QString& f : {QStringLiteral("ArdvelsDB.rsd"), QStringLiteral(".avpw")})
            QFile::remove(m_appDir + QLatin1Char('/') + f);
        // The order is fixed: StartDisplay sets m_display, which Spawn hands to openbox and the
        // program, and the window manager must run before the program's windows can be given the
        // keyboard.
        StartDisplay();
        StartWindowManager();
        StartApp();
    } catch (...) {
        // Inside a handler the exception counts as caught, so uncaught_exceptions() in End would
        // not show it. The flag tells End to keep the files.
        m_failed = true;
        End();
        throw;
    }
}

Session::~Session() {
    End();
}

// Pictures come first, while there is still something to see. Then the copies of the program stop
// before openbox and Xvfb, so that they quit by themselves and not because their display vanished.
// The logs are judged last, when the processes that write them have ended.
void Session::End() {
    // Three sources: a step that failed, also when its exception was caught on the way; an
    // exception now unwinding the test; and a googletest check that failed without throwing.
    bool failed = m_failed || std::uncaught_exceptions() || ::testing::Test::HasFailure();
    // When the program has ended and a picture was already kept, that one stays: a new one would
    // show a screen without the program.
    if (AppRunning() || !m_screenKept)
        KeepScreen();
    // The shared screenshot is overwritten by the next run; the failure's own stays with its files.
    if (failed)
        Screenshot(m_tempDir + QStringLiteral("/screen-at-failure.png"));
    Stop(m_app);
    Stop(m_otherApp);
    Stop(m_wm);
    Stop(m_xvfb);
    // Every start counts, those the journey did not wait for as well: a report at quit, or a copy that
    // crashed beside the one driven, fails a journey whose steps all passed.
    for (AppRun& run : m_runs) {
        // These were already reported by WaitAppExit or by a wait that found the program gone; a
        // second report would only repeat them.
        if (run.judged)
            continue;
        run.judged = true;
        if (const QString wrong = Verdict(run); !wrong.isEmpty()) {
            // ADD_FAILURE records without throwing, which matters because this also runs from the
            // destructor, perhaps during unwinding.
            ADD_FAILURE() << "journey " << qPrintable(m_name) << ": " << qPrintable(wrong);
            failed = true;
        }
    }
    // A failed check after the last step counts as much as a failed step: its evidence is kept.
    if (!failed)
        QDir(m_tempDir).removeRecursively();
    else
        fprintf(stderr, "journey %s: files kept in %s\n", qPrintable(m_name), qPrintable(m_tempDir));
}

QString Session::DatabaseFile() const {
    return m_appDir + QStringLiteral("/ArdvelsDB.rsd");
}

QString Session::ScreenshotDir() const {
    const QString dir = QStringLiteral(ARDVELS_JOURNEY_SHOT_DIR);
    QDir().mkpath(dir);
    return dir;
}

// The file is named after the journey alone, so a later call replaces the earlier picture.
void Session::KeepScreen() {
    Screenshot(ScreenshotDir() + QLatin1Char('/') + m_name + QStringLiteral(".png"));
    m_screenKept = true;
}

// The text stays in force until the next call and goes into the message of any failure in between.
void Session::Step(const QString& what) {
    m_step = what;
}

// Both texts go in by one arg call, so a "%2" inside the journey's name is left as it is.
QString Session::Prefix() const {
    return QStringLiteral("journey %1, step \"%2\": ").arg(m_name, m_step);
}

// Does not return. The flag is set besides the throw because a caller may catch the exception, and
// End must still know of the failure. The method is const so that const methods can call it, hence
// the cast.
void Session::Fail(const QString& why) const {
    const_cast<Session*>(this)->m_failed = true;
    throw StepFailed((Prefix() + why).toStdString());
}

// Starts a child that runs on beside the test, in the application's folder, with its output in
// logFile. It returns right after the fork: a program that cannot be started shows up later as
// status 127, a folder that cannot be entered as 126.
pid_t Session::Spawn(const QStringList& argv, const QString& logFile, int keepFd) {
    // The texts are converted before the fork, so the child has only ready pointers to use.
    Argv cargs(argv);
    const QByteArray log = logFile.toLocal8Bit();
    const QByteArray dir = m_appDir.toLocal8Bit();
    const QByteArray display = m_display.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        // A process group of its own lets Stop and Reap signal the child together with whatever it
        // has started, by the negative pid.
        setpgid(0, 0);
        // Ends with the journey even when the test program is killed (a ctest time-out).
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int out = open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        const int nul = open("/dev/null", O_RDONLY);
        if (nul >= 0)
            dup2(nul, 0);
        // The pipe is made with O_CLOEXEC. Clearing the flag here, in the child, lets this one
        // descriptor survive the exec without opening it to other children.
        if (keepFd >= 0)
            fcntl(keepFd, F_SETFD, 0);
        if (chdir(dir.constData()) != 0)
            _exit(126);
        // Empty while Xvfb itself is being started, since the number is not known yet.
        if (!display.isEmpty())
            setenv("DISPLAY", display.constData(), 1);
        // Makes Qt use X11 even when the test runs under a desktop whose environment selects
        // another platform; otherwise the windows would not be on the Xvfb screen.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        // Keeps the children away from the session manager of the desktop the test was started
        // from.
        unsetenv("SESSION_MANAGER");
        execvp(cargs.pointers[0], cargs.pointers.data());
        // Reached only when execvp fails. _exit skips the exit handlers and the buffered output
        // that the child inherited from the test program.
        _exit(127);
    }
    if (pid < 0)
        Fail(QStringLiteral("could not start %1").arg(argv.first()));
    return pid;
}

// Collects the child if it has ended and returns true when there is nothing left to wait for. With
// block false it returns at once, and false means still running. The outcome goes into the run's
// record, so it remains known after the pid is cleared.
bool Session::Reap(Child& c, bool block) {
    if (c.pid <= 0)
        return true;
    int status = 0;
    pid_t done = 0;
    // A signal that interrupts the wait says nothing about the child, so the call is repeated.
    while ((done = waitpid(c.pid, &status, block ? 0 : WNOHANG)) < 0 && errno == EINTR) {
    }
    if (done == 0)
        return false;
    kill(-c.pid, SIGKILL); // anything the child left in its group
    if (c.run >= 0) {
        AppRun& run = m_runs[size_t(c.run)];
        run.ended = true;
        // A status that cannot be had counts as a failed one.
        run.status = done == c.pid ? status : 255 << 8;
    }
    // A collected pid may be given to another process, so it must not be signalled again. c.run is
    // kept, which lets HowItEnded and ExpectAppStatus still find the record.
    c.pid = 0;
    return true;
}

// Asks with SIGTERM, waits, and kills when the time is up. It can be called for a child that was
// never started or has already ended, and does nothing more then.
void Session::Stop(Child& c) {
    if (Reap(c, false))
        return;
    // Set only after the check above found the child running, so that an earlier death by SIGTERM
    // is not excused as the session's own doing.
    if (c.run >= 0)
        m_runs[size_t(c.run)].stopped = true;
    kill(-c.pid, SIGTERM);
    // The program stores its work and the sanitizers check for leaks before it ends.
    const auto deadline = Clock::now() + (c.run >= 0 ? 15s : 3s);
    while (Clock::now() < deadline) {
        if (Reap(c, false))
            return;
        QThread::msleep(20);
    }
    kill(-c.pid, SIGKILL);
    if (c.run >= 0)
        m_runs[size_t(c.run)].killed = true;
    // May block, because SIGKILL cannot be caught or ignored.
    Reap(c, true);
}

// Gives every start its own record and log, so a report can be traced to the run that wrote it.
// The child holds an index and not a pointer, because push_back may move the records.
void Session::StartRun(Child& c, const QString& what) {
    AppRun run;
    run.what = what;
    // The first start writes ardvels.log; with one record present the next gets 1 + 1 and writes
    // ardvels-2.log.
    run.log = m_runs.empty() ? QStringLiteral("ardvels.log") : QStringLiteral("ardvels-%1.log").arg(m_runs.size() + 1);
    m_runs.push_back(run);
    c.what = what;
    c.run = int(m_runs.size()) - 1;
    c.pid = Spawn({m_appDir + QStringLiteral("/Ardvels")}, m_tempDir + QLatin1Char('/') + run.log);
}

// Returns an empty text for a run with nothing wrong, otherwise a phrase such as "Ardvels
// (ardvels.log) ended with status 1".
QString Session::Verdict(const AppRun& run) const {
    QStringList wrong;
    // Asked first, because a killed run also has a signal in its status and would otherwise be
    // described by that. Death by SIGTERM passes only if Stop sent for it.
    if (run.killed)
        wrong << QStringLiteral("did not end and was killed");
    else if (run.ended && WIFEXITED(run.status) && WEXITSTATUS(run.status) != run.expected)
        wrong << QStringLiteral("ended with status %1").arg(WEXITSTATUS(run.status));
    else if (run.ended && WIFSIGNALED(run.status) && !(run.stopped && WTERMSIG(run.status) == SIGTERM))
        wrong << QStringLiteral("was ended by signal %1 (%2)")
                     .arg(WTERMSIG(run.status))
                     .arg(QString::fromLocal8Bit(strsignal(WTERMSIG(run.status))));
    // Looked at however the run ended: a "runtime error:" line can be printed by a program that
    // goes on and exits with the status expected.
    if (const QString report = SanitizerReport(m_tempDir + QLatin1Char('/') + run.log); !report.isEmpty())
        wrong << QStringLiteral("its log holds a sanitizer's report:\n") + report;
    if (wrong.isEmpty())
        return {};
    return QStringLiteral("%1 (%2) ").arg(run.what, run.log) + wrong.join(QStringLiteral("; "));
}

// Applies to the latest start in m_app only; the next start gets a new record. It has to be called
// before the run is judged, but may come after the program has ended.
void Session::ExpectAppStatus(int status) {
    if (m_app.run < 0)
        Fail(QStringLiteral("no start of the program to expect a status of"));
    m_runs[size_t(m_app.run)].expected = status;
}

// The text is meant to follow a sentence about the program having ended. Marking the run as judged
// hands the reporting to the caller, since End will then pass over it. WaitAppExit tells a bad end
// by the leading colon.
QString Session::HowItEnded(const Child& c) {
    if (c.run < 0)
        return {};
    AppRun& run = m_runs[size_t(c.run)];
    run.judged = true;
    const QString wrong = Verdict(run);
    return wrong.isEmpty() ? QStringLiteral(" with status 0") : QStringLiteral(": ") + wrong;
}

void Session::StartDisplay() {
    Step(QStringLiteral("start Xvfb"));
    // Xvfb picks a free display number itself and reports it, so journeys run side by side and
    // beside displays of other people without racing for a number.
    int fds[2];
    // With O_CLOEXEC neither end leaks into a child; Spawn opens the write end again for Xvfb
    // alone.
    if (pipe2(fds, O_CLOEXEC) != 0)
        Fail(QStringLiteral("no pipe"));
    m_xvfb.what = QStringLiteral("Xvfb");
    // The number given to -displayfd is valid in the child because fork keeps descriptor numbers.
    // -noreset stops the server from resetting itself when its last client disconnects.
    m_xvfb.pid = Spawn({QStringLiteral("Xvfb"), QStringLiteral("-displayfd"), QString::number(fds[1]),
                        QStringLiteral("-screen"), QStringLiteral("0"), QStringLiteral("1400x1000x24"),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")},
                       m_tempDir + QStringLiteral("/xvfb.log"), fds[1]);
    // With this copy left open, an Xvfb that died at once would be noticed only after the full 30
    // seconds.
    close(fds[1]);
    const QByteArray number = ReadAll(fds[0], Clock::now() + 30s, true).trimmed();
    close(fds[0]);
    // Covers silence and an early end as well, since an empty text is no number. An answer of
    // "7\n" is trimmed to "7" and makes the display ":7".
    bool ok = false;
    number.toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("Xvfb reported no display number"));
    m_display = QLatin1Char(':') + QString::fromLatin1(number);
}

void Session::StartWindowManager() {
    Step(QStringLiteral("start openbox"));
    m_wm.what = QStringLiteral("openbox");
    m_wm.pid =
        Spawn({QStringLiteral("openbox"), QStringLiteral("--sm-disable")}, m_tempDir + QStringLiteral("/wm.log"));
    // The manager is up once it has named its check window on the root.
    WaitUntil(
        [this] {
            // Ends the wait at once instead of after 20 seconds. The pid is cleared before Fail so
            // that End does not signal a process that is already collected.
            if (waitpid(m_wm.pid, nullptr, WNOHANG) == m_wm.pid) {
                m_wm.pid = 0;
                Fail(QStringLiteral("openbox ended at its start (see wm.log)"));
            }
            int code = 0;
            const QString out = Run(QStringLiteral("xprop"),
                                    {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")}, 5s, &code);
            // The exit code alone is not enough: xprop also succeeds when the property is not
            // there and merely says so.
            return code == 0 && out.contains(QStringLiteral("window id"));
        },
        QStringLiteral("openbox did not take the screen"), 20s);
}

// Also serves as a restart, since a copy still running in m_app is stopped first and the new one
// finds the same folder and files. It does not wait for a window; that is left to WaitWindow.
void Session::StartApp() {
    Step(QStringLiteral("start Ardvels"));
    Stop(m_app);
    StartRun(m_app, QStringLiteral("Ardvels"));
}

void Session::StartSecondCopy() {
    Step(QStringLiteral("start a second copy of Ardvels in the same folder"));
    // The slot is about to be reused, so a copy still in it must end first. After the swap the
    // first copy sits in m_otherApp and the new start becomes m_app, the one the waits watch.
    Stop(m_otherApp);
    std::swap(m_app, m_otherApp);
    StartRun(m_app, QStringLiteral("the second Ardvels"));
}

// Changes only which copy the waits and window lists refer to. The windows and the keyboard stay
// as they are.
void Session::SwitchCopy() {
    std::swap(m_app, m_otherApp);
}

// More than a question: the call that finds the program ended also collects it and stores its
// status.
bool Session::AppRunning() {
    return !Reap(m_app, false);
}

void Session::WaitAppExit(Ms timeout) {
    if (!HoldsWithin([this] { return !AppRunning(); }, timeout)) {
        // Gathered before the kill, while the windows to describe still exist. Without a display
        // or a window manager there is nothing to ask.
        const QString seen = m_display.isEmpty() || m_wm.pid <= 0 ? QString() : Seen();
        kill(-m_app.pid, SIGKILL);
        // Judged here because the Fail below reports it; End would otherwise add a second failure
        // for the same run.
        m_runs[size_t(m_app.run)].killed = m_runs[size_t(m_app.run)].judged = true;
        Reap(m_app, true);
        Fail(QStringLiteral("Ardvels did not end (waited %1 s) and was killed").arg(timeout.count() / 1000.0) + seen);
    }
    // Cuts the leading ": " off, as the text now stands by itself behind the step's prefix.
    if (const QString ended = HowItEnded(m_app); ended.startsWith(QLatin1Char(':')))
        Fail(ended.mid(2));
}

// The condition may fail by itself to end the wait early, as WaitDialog does when the program is
// gone. On a time-out the message also says what was on the screen.
void Session::WaitUntil(const std::function<bool()>& condition, const QString& what, Ms timeout) {
    if (!HoldsWithin(condition, timeout))
        Fail(what + QStringLiteral(" (waited %1 s)").arg(timeout.count() / 1000.0) +
             (m_display.isEmpty() || m_wm.pid <= 0 ? QString() : Seen()));
}

// The condition is tried at least once, even with a timeout of zero, and once more after the last
// sleep. Its own running time is not cut short, so a slow query can carry the wait past the
// deadline.
bool Session::HoldsWithin(const std::function<bool()>& condition, Ms timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (condition())
            return true;
        if (Clock::now() >= deadline)
            return false;
        QThread::msleep(50);
    }
}

// Runs a tool to its end and returns its standard output; error output is dropped. exitCode must
// point to an int and gets the tool's status, 127 if it could not be started, or -1 if it was
// killed or died by a signal.
QString Session::Run(const QString& program, const QStringList& args, Ms timeout, int* exitCode) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0)
        Fail(QStringLiteral("no pipe"));
    Argv cargs(QStringList{program} + args);
    const QByteArray display = m_display.toLocal8Bit();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], 1);
        const int nul = open("/dev/null", O_RDWR);
        dup2(nul, 0);
        dup2(nul, 2);
        setenv("DISPLAY", display.constData(), 1);
        execvp(cargs.pointers[0], cargs.pointers.data());
        _exit(127);
    }
    // ReadAll sees the end of the output only when the tool holds the last write end.
    close(fds[1]);
    const QByteArray out = ReadAll(fds[0], Clock::now() + timeout, false);
    close(fds[0]);
    int status = 0;
    const auto deadline = Clock::now() + 2s;
    pid_t done = 0;
    // The output is complete or the time is up. A tool that ended normally is collected here
    // within moments, a hanging one is killed after 2 more seconds, so a call takes about timeout
    // + 2 s at most.
    while ((done = waitpid(pid, &status, WNOHANG)) == 0 && Clock::now() < deadline)
        QThread::msleep(5);
    if (done != pid) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        *exitCode = -1;
    } else {
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return QString::fromLocal8Bit(out);
}

QString Session::Xdotool(const QStringList& args, Ms timeout, bool mustSucceed) {
    int code = 0;
    const QString out = Run(QStringLiteral("xdotool"), args, timeout, &code);
    // Fails even when mustSucceed is false: a search that finds nothing also ends with an error,
    // and a tool that cannot run must not pass for that.
    if (code == 127)
        Fail(QStringLiteral("xdotool could not be run"));
    if (code != 0 && mustSucceed)
        Fail(QStringLiteral("xdotool %1 failed").arg(args.join(QLatin1Char(' '))));
    return out;
}

// xclip is not in the list MissingTools checks, so its absence is reported here, when a journey
// first needs it.
QString Session::Clipboard() {
    int code = 0;
    const QString out =
        Run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-o")},
            10s, &code);
    if (code == 127)
        Fail(QStringLiteral("the clipboard could not be read: xclip could not be run"));
    // xclip fails when nothing holds the clipboard: that is an empty one.
    return code == 0 ? out : QString();
}

// Looks at the whole display, so a window of either copy with exactly this title counts.
bool Session::Shown(const QString& title) {
    return !Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                     ExactTitle(title)},
                    5s, false)
                .trimmed()
                .isEmpty();
}

// Returns the window's id as decimal text, or an empty one while no window is active or the two
// answers differ. Callers poll, so a moment in between only costs them another round.
QString Session::FocusedWindow() {
    // The manager names the active window before the server has moved the keyboard there, and keys
    // sent in between reach the window that had it: both must agree.
    const QString active = Xdotool({QStringLiteral("getactivewindow")}, 5s, false).trimmed();
    if (active.isEmpty())
        return {};
    return Xdotool({QStringLiteral("getwindowfocus")}, 5s, false).trimmed() == active ? active : QString();
}

// Returns what follows the equals sign: "_NET_WM_PID(CARDINAL) = 4711" gives "4711". Text values
// keep the quotes xprop prints. A property that is not set has no equals sign and gives an empty
// text.
QString Session::Property(unsigned long id, const QString& name) {
    int code = 0;
    const QString out =
        Run(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(id), name}, 5s, &code).trimmed();
    const int equals = out.indexOf(QLatin1Char('='));
    return code == 0 && equals >= 0 ? out.mid(equals + 1).trimmed() : QString();
}

XWindow Session::WaitDialog(const QStringList& titles, Ms timeout) {
    XWindow w;
    WaitUntil(
        [&] {
            // Without this check a crash would look like a dialog that never came, and only after
            // the whole timeout.
            if (!AppRunning())
                Fail(QStringLiteral("Ardvels ended while waiting for a dialog") + HowItEnded(m_app));
            const QString focused = FocusedWindow();
            if (focused.isEmpty())
                return false;
            const unsigned long id = focused.toULong();
            // A box without a title is named by nothing but what it is: the program's dialog.
            if (Property(id, QStringLiteral("_NET_WM_PID")) != QString::number(m_app.pid) ||
                !Property(id, QStringLiteral("_NET_WM_WINDOW_TYPE"))
                     .contains(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")))
                return false;
            const QString name = Xdotool({QStringLiteral("getwindowname"), focused}, 5s, false).trimmed();
            // An empty text among the titles awaits a box without a title.
            if (!titles.contains(name))
                return false;
            // A dialog of the program can come and go within a moment before the one awaited (a box
            // made and dropped on the way): only one that still holds the keyboard a moment later is it.
            QThread::msleep(300);
            XWindow seen;
            seen.id = id;
            if (FocusedWindow() != focused || !Viewable(seen))
                return false;
            w.id = id;
            w.title = name;
            return true;
        },
        QStringLiteral("no dialog titled \"%1\" got the keyboard").arg(titles.join(QStringLiteral("\" or \""))),
        timeout);
    return w;
}

XWindow Session::WaitWindow(const QString& title, Ms timeout, bool active) {
    XWindow w;
    w.title = title;
    WaitUntil(
        [&] {
            if (!AppRunning())
                Fail(QStringLiteral("Ardvels ended while waiting for the window \"%1\"").arg(title) +
                     HowItEnded(m_app));
            // Qt names message boxes only in _NET_WM_NAME, which search --name does not read.
            const QString focused = FocusedWindow();
            // The window with the keyboard is asked by name first, which also finds the boxes the
            // search below would miss.
            if (!focused.isEmpty() &&
                Xdotool({QStringLiteral("getwindowname"), focused}, 5s, false).trimmed() == title) {
                w.id = focused.toULong();
                return true;
            }
            const QStringList ids = Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), ExactTitle(title)},
                                            5s, false)
                                        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            if (ids.isEmpty())
                return false;
            // With several windows of this title the last one listed is taken, unless a focused
            // one among them replaces it below.
            w.id = ids.last().toULong();
            if (!active)
                return true;
            // Keys typed before the window holds the keyboard would reach the window behind.
            if (ids.contains(focused)) {
                w.id = focused.toULong();
                return true;
            }
            // Helps along only when the title is unambiguous. The result is not trusted: the next
            // round checks whether the keyboard has arrived.
            if (ids.size() == 1)
                Xdotool({QStringLiteral("windowactivate"), ids.first()}, 5s, false);
            return false;
        },
        QStringLiteral("the window \"%1\" was not shown%2")
            .arg(title, active ? QStringLiteral(" with the focus") : QString()),
        timeout);
    return w;
}

XWindow Session::WaitWindow(const QString& title, int layoutHeight, Ms timeout) {
    XWindow w = WaitWindow(title, timeout);
    // The height the layout does not account for is taken to lie above it. A client area 640 high
    // with a layout of 600 gives an inset of 40, which MoveTo, Grab and PixelAt add to y. A window
    // lower than its layout gets 0.
    w.inset = std::max(0, GeometryOf(w).height - layoutHeight);
    return w;
}

// True while the window and its ancestors are mapped, even if others cover it. A window that no
// longer exists makes xwininfo fail and gives false.
bool Session::Viewable(const XWindow& w) {
    int code = 0;
    const QString out = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w.id)}, 10s, &code);
    return code == 0 && out.contains(QStringLiteral("IsViewable"));
}

QStringList Session::VisibleWindows() {
    if (m_app.pid <= 0)
        return {};
    return Xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                    QString::number(m_app.pid)},
                   5s, false)
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Describes the screen for a failure message. The queries may fail without throwing, so that the
// failure being reported is not replaced by another.
QString Session::Seen() {
    const auto name = [this](const QString& id) {
        if (id.isEmpty())
            return QStringLiteral("none");
        QString title = Xdotool({QStringLiteral("getwindowname"), id}, 5s, false).trimmed();
        if (title.isEmpty())
            title = Property(id.toULong(), QStringLiteral("_NET_WM_NAME"));
        return QStringLiteral("%1 (%2)").arg(title.isEmpty() ? QStringLiteral("untitled") : title, id);
    };
    const QString at = Xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, 5s, false);
    QString x, y, under;
    for (const QString& line : at.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("X=")))
            x = line.mid(2);
        else if (line.startsWith(QLatin1String("Y=")))
            y = line.mid(2);
        else if (line.startsWith(QLatin1String("WINDOW=")))
            under = line.mid(7);
    }
    QStringList shown;
    for (const QString& id : VisibleWindows())
        shown << name(id);
    // One arg call fills in all five texts, so a percent sign in a window's title cannot be taken
    // for a place to fill.
    return QStringLiteral("; seen: keyboard in %1, pointer at %2,%3 over %4, the program shows %5")
        .arg(name(FocusedWindow()), x, y, name(under),
             shown.isEmpty() ? QStringLiteral("no window") : shown.join(QStringLiteral(", ")));
}

void Session::OpenPopupMenu(const XWindow& w, int x, int y, int button) {
    // Listed before the click, because a menu that opened quickly would otherwise count as one
    // that was there already.
    const QStringList before = VisibleWindows();
    Click(w, x, y, button);
    WaitUntil(
        [&] {
            for (const QString& id : VisibleWindows())
                if (!before.contains(id))
                    return true;
            return false;
        },
        QStringLiteral("no popup menu opened"), 10s);
}

void Session::WaitGone(const XWindow& w, Ms timeout) {
    WaitUntil([&] { return !Viewable(w); }, QStringLiteral("the window \"%1\" did not close").arg(w.title), timeout);
}

// Waits until no visible window has the title, so a second window of the same name keeps it
// waiting; the form that takes a window follows that one alone.
void Session::WaitGone(const QString& title, Ms timeout) {
    WaitUntil([&] { return !Shown(title); }, QStringLiteral("the window \"%1\" did not close").arg(title), timeout);
}

Geometry Session::GeometryOf(const XWindow& w) {
    // xwininfo gives the client area's place on the screen; xdotool's geometry counts the frame.
    int code = 0;
    const QString out = Run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w.id)}, 10s, &code);
    // Throws, so a window that vanishes during a wait that calls this ends the wait at once.
    if (code != 0)
        Fail(QStringLiteral("the window \"%1\" is gone").arg(w.title));
    Geometry g;
    for (const QString& raw : out.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        // "Width: 640" gives 640. Lines without a number after the colon give 0, which is not
        // used, as only the four known beginnings are stored.
        const int value = line.section(QLatin1Char(':'), 1).trimmed().toInt();
        if (line.startsWith(QLatin1String("Absolute upper-left X:")))
            g.x = value;
        else if (line.startsWith(QLatin1String("Absolute upper-left Y:")))
            g.y = value;
        else if (line.startsWith(QLatin1String("Width:")))
            g.width = value;
        else if (line.startsWith(QLatin1String("Height:")))
            g.height = value;
    }
    return g;
}

Geometry Session::SettledGeometry(const XWindow& w, Ms timeout) {
    Geometry last = GeometryOf(w);
    int same = 0;
    WaitUntil(
        [&] {
            QThread::msleep(100);
            const Geometry now = GeometryOf(w);
            // Counts equal readings in a row, and a change starts again at 0. Three mean that the
            // window has kept its place and size for at least 300 ms.
            same = (now.x == last.x && now.y == last.y && now.width == last.width && now.height == last.height)
                       ? same + 1
                       : 0;
            last = now;
            return same >= 3;
        },
        QStringLiteral("the window \"%1\" did not stop moving").arg(w.title), timeout);
    return last;
}

void Session::Activate(const XWindow& w) {
    // The outcome is not checked here, since the wait below decides.
    Xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(w.id)}, 10s, false);
    // Active is what the manager says; the keys that follow need the keyboard there as well.
    const QString id = QString::number(w.id);
    WaitUntil([&] { return FocusedWindow() == id; },
              QStringLiteral("the window \"%1\" did not take the keyboard").arg(w.title), 10s);
}

void Session::MoveTo(const XWindow& w, int x, int y) {
    // Absolute, and checked afterwards: "mousemove --sync" waits forever when the pointer is there already.
    const Geometry g = GeometryOf(w);
    // From layout to screen: a client area at 100,80 with an inset of 40 puts the point 10,20 at
    // 110,140.
    const QString tx = QString::number(g.x + x), ty = QString::number(g.y + y + w.inset);
    Xdotool({QStringLiteral("mousemove"), tx, ty});
    WaitUntil(
        [&] {
            // The newline belongs to the comparison: without it a wanted X=11 would also match
            // X=110.
            const QString at = Xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, 5s, false);
            return at.contains(QStringLiteral("X=") + tx + QLatin1Char('\n')) &&
                   at.contains(QStringLiteral("Y=") + ty + QLatin1Char('\n'));
        },
        QStringLiteral("the pointer did not reach %1,%2 in \"%3\"").arg(x).arg(y).arg(w.title), 5s);
}

// Climbs from a window to its ancestor directly below the root, which is the manager's frame if
// the window was put in one. Eight levels bound the climb. It returns 0 when a window on the way
// cannot be queried, a number no window has.
unsigned long Session::TopLevelOf(unsigned long id) {
    for (int depth = 0; depth < 8; ++depth) {
        int code = 0;
        const QString out = Run(QStringLiteral("xwininfo"),
                                {QStringLiteral("-tree"), QStringLiteral("-id"), QString::number(id)}, 10s, &code);
        if (code != 0)
            return 0;
        unsigned long root = 0, parent = 0;
        for (const QString& raw : out.split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            // Takes the first word after the colon, the hexadecimal id, and drops the window's
            // name that follows it.
            const QString value = line.section(QLatin1Char(':'), 1).trimmed().section(QLatin1Char(' '), 0, 0);
            if (line.startsWith(QLatin1String("Root window id:")))
                root = value.toULong(nullptr, 16);
            else if (line.startsWith(QLatin1String("Parent window id:")))
                parent = value.toULong(nullptr, 16);
        }
        if (parent == 0 || parent == root)
            return id;
        id = parent;
    }
    return id;
}

void Session::Click(const XWindow& w, int x, int y, int button, int repeat) {
    MoveTo(w, x, y);
    // The press goes to whatever is on top at the pointer: a closing window's frame the manager has not
    // taken down yet, or a popup, would swallow it. Wait until the window itself is there.
    WaitUntil(
        [&] {
            const QString at = Xdotool({QStringLiteral("getmouselocation"), QStringLiteral("--shell")}, 5s, false);
            const int from = at.indexOf(QLatin1String("WINDOW="));
            if (from < 0)
                return false;
            const unsigned long under = at.mid(from + 7).section(QLatin1Char('\n'), 0, 0).trimmed().toULong();
            // The pointer query may name the manager's frame instead of the client window, so both
            // count as a hit.
            return under == w.id || under == TopLevelOf(w.id);
        },
        QStringLiteral("the window \"%1\" was not the one under the pointer at %2,%3").arg(w.title).arg(x).arg(y), 10s);
    // A settled pointer: Qt sees the enter and the move before the press.
    QThread::msleep(60);
    // The repeated presses come 80 ms apart, close enough for a repeat of 2 to act as a double
    // click.
    Xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(repeat), QStringLiteral("--delay"),
             QStringLiteral("80"), QString::number(button)});
}

void Session::Drag(const XWindow& w, int x1, int y1, int x2, int y2) {
    MoveTo(w, x1, y1);
    QThread::msleep(60);
    Xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    // Moves in four steps because a single jump may not be taken for a drag. From x 10 to 50 it
    // passes 20, 30, 40 and 50; the last step always lands exactly on the target. MoveTo reads the
    // window's place each time, so the points follow a window that moves.
    for (int i = 1; i <= 4; ++i) {
        QThread::msleep(30);
        MoveTo(w, x1 + (x2 - x1) * i / 4, y1 + (y2 - y1) * i / 4);
    }
    QThread::msleep(60);
    Xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});
}

// Goes to whatever holds the keyboard, so the window must have it already. The "--" lets a text
// begin with a dash. At 25 ms a character the 60 seconds allow some 2400 characters at the very
// most.
void Session::Type(const QString& text) {
    Xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("25"), QStringLiteral("--"), text}, 60s);
}

void Session::Key(const QString& keys) {
    QStringList args{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--")};
    // Spaces separate the presses: "ctrl+a Return" is two of them. The space bar itself has to be
    // given by its name, "space".
    args += keys.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Xdotool(args);
}

void Session::TypeInto(const XWindow& w, int x, int y, const QString& text) {
    Click(w, x, y);
    // Selects what the field holds, so that the typed text replaces it.
    Key(QStringLiteral("ctrl+a"));
    Type(text);
}

// The dialog's name field must hold the keyboard on entry, since nothing here clicks into it.
void Session::AcceptPath(const XWindow& dialog, const QString& path) {
    Key(QStringLiteral("ctrl+a"));
    Type(path);
    Key(QStringLiteral("Return"));
    // The field's completion list, shown late under load, takes a Return to close itself and leaves
    // the dialog open; the next Return reaches the default button.
    for (int again = 0; again < 2 && !HoldsWithin([&] { return !Viewable(dialog); }, 10s); ++again)
        Key(QStringLiteral("Return"));
    // Up to three Returns have been sent by now; a dialog that is still open fails the step.
    WaitGone(dialog);
}

// Takes the whole screen, so pixels in the file are screen coordinates. The tool's result is not
// checked, which lets End try a picture during a failure; Grab and PixelAt check the image they
// load.
void Session::Screenshot(const QString& file) {
    if (m_display.isEmpty() || m_xvfb.pid <= 0)
        return;
    int code = 0;
    Run(QStringLiteral("import"),
        {QStringLiteral("-display"), m_display, QStringLiteral("-window"), QStringLiteral("root"), file}, 20s, &code);
}

QImage Session::Grab(const XWindow& w, const QRect& layoutRect) {
    // Read before the picture is taken, so the window should have come to rest, for which there is
    // SettledGeometry.
    const Geometry g = GeometryOf(w);
    const QString file = m_tempDir + QStringLiteral("/grab.png");
    Screenshot(file);
    const QImage image(file);
    if (image.isNull())
        Fail(QStringLiteral("no screenshot"));
    return image.copy(layoutRect.translated(g.x, g.y + w.inset));
}

QString Session::PixelAt(const XWindow& w, int x, int y) {
    const Geometry g = GeometryOf(w);
    const QString file = m_tempDir + QStringLiteral("/pixel.png");
    Screenshot(file);
    const QImage image(file);
    if (image.isNull())
        Fail(QStringLiteral("no screenshot to read a pixel from"));
    // Gives the colour as "#rrggbb" text.
    return image.pixelColor(g.x + x, g.y + y + w.inset).name();
}

} // namespace journey

namespace journey {

// Finds the process through the window and not through m_app, so it works for either copy. The run
// is not marked as stopped by the session: a program that dies of this signal before Stop reaches
// it is reported by Verdict, SIGTERM included.
void SignalProgram(Session& s, const XWindow& w, int signal) {
    bool ok = false;
    const pid_t pid = pid_t(s.Property(w.id, QStringLiteral("_NET_WM_PID")).trimmed().toLongLong(&ok));
    // Zero or a negative number would make kill address a whole group of processes.
    if (!ok || pid <= 0)
        s.Fail(QStringLiteral("the window \"%1\" names no process").arg(w.title));
    if (::kill(pid, signal) != 0)
        s.Fail(QStringLiteral("signal %1 not sent to %2: %3")
                   .arg(signal)
                   .arg(pid)
                   .arg(QString::fromLocal8Bit(strerror(errno))));
}

} // namespace journey
