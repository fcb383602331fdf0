#include "framework/SessionEnd.h"

#include "framework/UiServices.h"
#include "framework/Window.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

namespace SessionEnd {
namespace {

struct Entry {
    QPointer<QObject> owner;
    std::function<void()> store;
};

struct State {
    std::vector<Entry> stores;
    Steps steps;
    bool installed = false;
    bool finished = false;
    bool ending = false;
    bool quitting = false;
    bool running = false;
    // The services the program ran with: a dialog of theirs may be waiting further down the stack.
    std::unique_ptr<fw::UiServices> replacedUi;
};

State& state() {
    static State s;
    return s;
}

int g_signalPipe[2] = {-1, -1};
QtMessageHandler g_previousHandler = nullptr;

// Nobody answers while the session ends: every message goes to the log, every question is left
// as it stands (its Cancel), and no window of the program waits on it.
class UnattendedUi : public fw::UiServices {
public:
    void MsgBox(const QString& message, const QString&) override { log(message); }
    fw::MessageDialogSpec::Button MessageDialog(const fw::MessageDialogSpec& desc) override {
        log(desc.message);
        return desc.cancelCaption.isEmpty() ? fw::MessageDialogSpec::Button::Action
                                            : fw::MessageDialogSpec::Button::Cancel;
    }
    QString OpenFile(const fw::FileDialogSpec&) override { return {}; }
    QString SaveFile(const fw::FileDialogSpec&) override { return {}; }
    QString SelectFolder(const fw::FileDialogSpec&) override { return {}; }
    std::optional<QColor> SelectColor(const QColor&, const QString&) override { return std::nullopt; }
    void Beep() override {}
    bool OpenUrl(const QString&) override { return false; }
    bool LaunchFile(const QString&) override { return false; }
    void Progress(const QString&, int, int) override {}
    void EndProgress() override {}

private:
    static void log(const QString& message) {
        std::fprintf(stderr, "Ardvels: at the session's end: %s\n", qPrintable(message));
    }
};

volatile std::sig_atomic_t g_signalled = 0;

void onSignal(int sig) {
    // A second signal ends the program at once, as before: the first one may have met a loop that
    // no longer runs.
    if (g_signalled) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_signalled = 1;
    const int saved = errno;
    const char byte = 1;
    // Nothing else is safe here: the event loop reads the byte and does the work.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[0], &byte, 1);
    errno = saved;
}

void catchSignals() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        std::perror("Ardvels: no socket pair for the session's end");
        return;
    }
    auto* notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [] {
        char bytes[16];
        [[maybe_unused]] const ssize_t read = ::read(g_signalPipe[1], bytes, sizeof bytes);
        Run(Cause::Signal);
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int sig : {SIGTERM, SIGHUP, SIGINT})
        ::sigaction(sig, &action, nullptr);
}

void lostDisplayWatch(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The platform says so just before it ends the process, on the thread that runs the windows:
    // the last moment at which the database and the editors' documents are still whole.
    const QCoreApplication* app = QCoreApplication::instance();
    if (IsLostDisplayMessage(message) && app && QThread::currentThread() == app->thread())
        Run(Cause::LostDisplay);
    if (g_previousHandler)
        g_previousHandler(type, context, message);
    else
        std::fprintf(stderr, "%s\n", qPrintable(message));
}

} // namespace

void AddStore(QObject* owner, std::function<void()> store) {
    state().stores.push_back({owner, std::move(store)});
}

void StoreAll() {
    std::vector<Entry>& stores = state().stores;
    std::erase_if(stores, [](const Entry& e) { return !e.owner; });
    // A store may close its window and so add or remove entries: run over a copy.
    const std::vector<Entry> now = stores;
    for (const Entry& e : now)
        if (e.owner && e.store)
            e.store();
    // Then every form holding typed input, through its own save and its checks.
    QList<QPointer<fw::Window>> forms;
    for (fw::Window* form : fw::Window::WithUnsavedInput())
        forms.append(form);
    for (const QPointer<fw::Window>& form : forms)
        // A settled form closes: kept open, a new record's form would store it once more.
        if (form && form->SettleAtSessionEnd() && form)
            form->CloseWithoutAsking();
}

bool Ending() {
    return state().ending;
}

bool Quitting() {
    return state().ending && state().quitting;
}

void Install(Steps steps) {
    State& s = state();
    s.steps = std::move(steps);
    if (s.installed)
        return;
    s.installed = true;
    catchSignals();
    g_previousHandler = qInstallMessageHandler(lostDisplayWatch);
#if QT_CONFIG(sessionmanager)
    if (auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QObject::connect(gui, &QGuiApplication::commitDataRequest, gui,
                         [](QSessionManager&) { Run(Cause::SessionManager); });
#endif
}

void Run(Cause cause) {
    State& s = state();
    if (s.finished || s.running)
        return;
    s.running = true;
    const bool ends = cause != Cause::SessionManager;
    if (s.installed)
        std::fprintf(stderr, "Ardvels: %s: storing what was typed%s.\n",
                     cause == Cause::Signal        ? "the session ends"
                     : cause == Cause::LostDisplay ? "the display's connection broke"
                                                   : "the session manager asks to save",
                     ends ? ", then quitting" : "");
    s.ending = true;
    s.quitting = ends;
    if (s.installed && !s.replacedUi)
        s.replacedUi = fw::SetUi(std::make_unique<UnattendedUi>());
    StoreAll();
    s.running = false;
    if (!ends) {
        // The session manager may still cancel the logout: the program goes on as before.
        s.ending = false;
        if (s.replacedUi)
            fw::SetUi(std::move(s.replacedUi));
        return;
    }
    s.finished = true;
    if (cause == Cause::LostDisplay) {
        if (s.steps.closeNow)
            s.steps.closeNow();
        return;
    }
    if (s.steps.quit)
        s.steps.quit();
}

void ResetForTests(Steps steps) {
    State& s = state();
    s.steps = std::move(steps);
    s.stores.clear();
    s.finished = s.ending = s.quitting = s.running = false;
}

bool IsLostDisplayMessage(const QString& message) {
    return message.contains(QLatin1String("The X11 connection broke")) ||
           message.contains(QLatin1String("The Wayland connection broke"));
}

} // namespace SessionEnd
