#pragma once
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace journey {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

// Thrown when a step does not happen; GoogleTest reports its text as the failure.
class StepFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A top-level window of the program as X sees it. Coordinates given to the session's pointer calls
// are those of the window's layout (its property blocks): inset is the height the framework's menu
// bar adds above the content.
struct XWindow {
    unsigned long id = 0;
    QString title;
    int inset = 0;
};

struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
};

// One journey: a fresh copy of the application's folder (no database), its own Xvfb display with
// openbox, and the program started there. Everything it starts is stopped by the destructor, which
// first keeps a screenshot of the screen in build/journeys/<name>.png.
class Session {
public:
    explicit Session(const QString& name);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    QString AppDir() const { return m_appDir; }
    QString DatabaseFile() const;                 // "ArdvelsDB.rsd" in the copy
    QString TempDir() const { return m_tempDir; } // scratch folder beside the copy, removed at the end
    QString Display() const { return m_display; }

    // Names the step under way; every failure message starts with it.
    void Step(const QString& what);
    [[noreturn]] void Fail(const QString& why) const;

    // Starts the program (again, after it quit) and waits for nothing. Each start writes a log of its
    // own: ardvels.log, then ardvels-2.log ...
    void StartApp();
    // Starts another copy of the program in the same folder beside the one running; from then on the
    // session's waits, windows and dialogs are the new copy's, until SwitchCopy turns back to the other.
    void StartSecondCopy();
    void SwitchCopy();
    bool AppRunning();
    // Waits for the program to end by itself (after Quit), else kills it and fails; fails as well
    // when it ended with another status than 0, by a signal, or with a sanitizer's report in its log.
    // A start not waited for so is judged the same at the end of the session, where one still
    // running is stopped with SIGTERM.
    void WaitAppExit(Ms timeout = 20s);
    // The running start is expected to end with this status instead of 0 (a platform that ends the
    // program itself); a sanitizer's report still fails it.
    void ExpectAppStatus(int status);

    // Polls until the predicate holds; fails naming what did not happen.
    void WaitUntil(const std::function<bool()>& condition, const QString& what, Ms timeout = 15s);
    // Polls until the predicate holds or the time is up; whether it held.
    bool HoldsWithin(const std::function<bool()>& condition, Ms timeout);

    // The visible window titled exactly so, once it is shown and (when active) has the focus.
    XWindow WaitWindow(const QString& title, Ms timeout = 20s, bool active = true);
    // The inset is taken from the layout's height: the window is that much taller than its layout.
    XWindow WaitWindow(const QString& title, int layoutHeight, Ms timeout = 20s);
    // The program's dialog (a message box, a prompt) titled one of the titles, once it holds the keyboard.
    XWindow WaitDialog(const QStringList& titles, Ms timeout = 20s);
    void WaitGone(const QString& title, Ms timeout = 15s);
    // This window, found before, is closed or hidden (for windows that search cannot name).
    void WaitGone(const XWindow& w, Ms timeout = 15s);
    bool Viewable(const XWindow& w);
    // The window that is active and holds the keyboard (keys typed now reach it), else empty.
    QString FocusedWindow();
    // An X property of the window as xprop prints it after the "=", empty when it is not set.
    QString Property(unsigned long id, const QString& name);
    // The program's windows on the screen, popup menus included.
    QStringList VisibleWindows();
    // What the screen shows now, for a failure's text: the window with the keyboard, the one under
    // the pointer, and the program's windows shown.
    QString Seen();
    // Right-clicks at the place and waits for the popup menu the program opens there.
    void OpenPopupMenu(const XWindow& w, int x, int y, int button = 3);
    bool Shown(const QString& title);
    Geometry GeometryOf(const XWindow& w);
    // The window's geometry once it has stopped changing (windows slide when their toolbar hides).
    Geometry SettledGeometry(const XWindow& w, Ms timeout = 10s);
    void Activate(const XWindow& w);

    // Pointer and keyboard, through XTest.
    void Click(const XWindow& w, int x, int y, int button = 1, int repeat = 1);
    void DoubleClick(const XWindow& w, int x, int y) { Click(w, x, y, 1, 2); }
    void MoveTo(const XWindow& w, int x, int y);
    // The window on the root that holds this one: the manager's frame around a top-level window.
    unsigned long TopLevelOf(unsigned long id);
    // Presses and drags to (x2, y2) with the button held.
    void Drag(const XWindow& w, int x1, int y1, int x2, int y2);
    void Type(const QString& text);
    // xdotool key names: "Return", "ctrl+a", "Tab", "shift+Right" ...
    void Key(const QString& keys);
    // Clicks into a field, selects what it holds and types the text.
    void TypeInto(const XWindow& w, int x, int y, const QString& text);
    // Types the path over the focused file field of the dialog and accepts it with Return, until the
    // dialog is gone.
    void AcceptPath(const XWindow& dialog, const QString& path);

    // The journey's screenshot, build/journeys/<name>.png, taken now; the end of the session takes it
    // again only while the program still runs (a failure).
    void KeepScreen();
    // Screenshot of the whole screen.
    void Screenshot(const QString& file);
    // What the screen shows of the window's layout rectangle.
    QImage Grab(const XWindow& w, const QRect& layoutRect);
    // The colour of one screen pixel at window coordinates, as "#rrggbb".
    QString PixelAt(const XWindow& w, int x, int y);
    QString ScreenshotDir() const;

    // Runs xdotool on this display; its standard output.
    QString Xdotool(const QStringList& args, Ms timeout = 10s, bool mustSucceed = true);
    // The text on this display's clipboard (what the program copied), read with Python's Tk; empty
    // when it holds none.
    QString Clipboard();

private:
    struct Child {
        pid_t pid = 0;
        QString what;
        int run = -1; // the program's start it is, in m_runs
    };
    // One start of the program.
    struct AppRun {
        QString what, log;
        bool ended = false;
        bool stopped = false; // by the session, with SIGTERM
        bool killed = false;  // by the session, after a wait that ran out
        bool judged = false;
        int status = 0;   // as waitpid gives it, when ended
        int expected = 0; // the exit status that counts as a clean end
    };
    void StartDisplay();
    void StartWindowManager();
    QString Run(const QString& program, const QStringList& args, Ms timeout, int* exitCode);
    pid_t Spawn(const QStringList& argv, const QString& logFile, int keepFd = -1);
    void Stop(Child& c);
    // Collects the child's status once it has ended; whether it has.
    bool Reap(Child& c, bool block);
    void StartRun(Child& c, const QString& what);
    // What is wrong with how the start ended, empty when nothing is.
    QString Verdict(const AppRun& run) const;
    // How the start ended, for a failure's text; it counts as judged.
    QString HowItEnded(const Child& c);
    // Stops what was started, keeps the screenshot, and keeps the folder after any failure.
    void End();
    QString Prefix() const;

    QString m_name;
    QString m_step = QStringLiteral("start");
    QString m_tempDir;
    QString m_appDir;
    QString m_display;
    Child m_xvfb, m_wm, m_app, m_otherApp;
    std::vector<AppRun> m_runs;
    bool m_failed = false;
    bool m_screenKept = false;
};

// The regular expression xdotool --name takes for exactly this title.
QString ExactTitle(const QString& title);

} // namespace journey

namespace journey {

// Sends the signal (SIGTERM, SIGHUP: what logout and shutdown send) to the program that shows the
// window, found by the process the window names.
void SignalProgram(Session& s, const XWindow& w, int signal);

} // namespace journey
