#pragma once
#include "framework/UiServices.h"

#include <QList>
#include <QVariant>
#include <deque>
#include <functional>

namespace fw {

// Test double: answers in the order scripted and records every request.
// A request with no scripted answer gets the "cancel" answer (empty path, Cancel button, no colour).
class ScriptedUiServices : public UiServices {
public:
    struct Request {
        QString kind; // "MsgBox", "MessageDialog", "OpenFile", "SaveFile", "SelectFolder", "SelectColor", "Beep",
                      // "OpenUrl", "LaunchFile"
        QString text; // the message, dialog title or URL/path
        QString title;
        MessageDialogSpec dialog; // for MessageDialog
    };

    // Answers, consumed in order by the requests of the matching kind.
    void answerDialog(MessageDialogSpec::Button b) { m_buttons.push_back(b); }
    void answerFile(const QString& path) { m_paths.push_back(path); }
    void answerColor(std::optional<QColor> c) { m_colors.push_back(c); }
    // Whether a launched file or address finds a program to open it (a machine without one: false).
    void launchesSucceed(bool succeed) { m_launches = succeed; }
    // Runs when the next MsgBox shows (e.g. to check state while the box is up).
    void onMsgBox(std::function<void(const QString&)> f) { m_onMsg = std::move(f); }
    // Runs at every MessageDialog before it is answered, as long as it is set (e.g. to turn the event
    // loop as a shown dialog does).
    void onDialog(std::function<void(const MessageDialogSpec&)> f) { m_onDialog = std::move(f); }

    // Every progress report, in order; how often the progress was taken down.
    struct ProgressReport {
        QString caption;
        int value = 0;
        int maximum = 0;
        bool stoppable = false;
    };
    // A stoppable progress answers "stop" from the first report the test picks on.
    void stopProgressWhen(std::function<bool(const ProgressReport&)> f) { m_stopWhen = std::move(f); }
    const QList<ProgressReport>& progress() const { return m_progress; }
    int progressEnds() const { return m_progressEnds; }

    const QList<Request>& requests() const { return m_requests; }
    QStringList messages() const; // texts of every MsgBox and MessageDialog, in order
    QString lastMessage() const;
    void clear() { m_requests.clear(); }

    void MsgBox(const QString& message, const QString& title) override;
    MessageDialogSpec::Button MessageDialog(const MessageDialogSpec& desc) override;
    QString OpenFile(const FileDialogSpec& desc) override;
    QString SaveFile(const FileDialogSpec& desc) override;
    QString SelectFolder(const FileDialogSpec& desc) override;
    std::optional<QColor> SelectColor(const QColor& initial, const QString& prompt) override;
    void Beep() override;
    bool OpenUrl(const QString& url) override;
    bool LaunchFile(const QString& path) override;
    void Progress(const QString& caption, int value, int maximum) override;
    bool StoppableProgress(const QString& caption, int value, int maximum) override;
    void EndProgress() override;

private:
    QString nextPath();
    QList<Request> m_requests;
    std::deque<MessageDialogSpec::Button> m_buttons;
    std::deque<QString> m_paths;
    std::deque<std::optional<QColor>> m_colors;
    std::function<void(const QString&)> m_onMsg;
    std::function<void(const MessageDialogSpec&)> m_onDialog;
    bool m_launches = true;
    QList<ProgressReport> m_progress;
    int m_progressEnds = 0;
    std::function<bool(const ProgressReport&)> m_stopWhen;
    bool m_stopped = false;
};

// Installs a ScriptedUiServices for the scope and restores the previous services after.
class ScopedScriptedUi {
public:
    ScopedScriptedUi();
    ~ScopedScriptedUi();
    ScriptedUiServices* operator->() { return m_ui; }
    ScriptedUiServices& operator*() { return *m_ui; }

private:
    ScriptedUiServices* m_ui;
    std::unique_ptr<UiServices> m_previous;
};

} // namespace fw
