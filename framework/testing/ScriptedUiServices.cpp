/*
 * Stands in for the user interface in tests: a request is logged, then answered from a queue the
 * test filled beforehand, or with a cancel answer once that queue is empty. Progress reports go to
 * a list of their own, with a stop flag that lasts until EndProgress. ScopedScriptedUi installs
 * such an object as the current services and puts the former ones back.
 */
#include "ScriptedUiServices.h"

namespace fw {

QStringList ScriptedUiServices::messages() const {
    QStringList out;
    for (const auto& r : m_requests)
        if (r.kind == QLatin1String("MsgBox") || r.kind == QLatin1String("MessageDialog"))
            out << r.text;
    return out;
}

QString ScriptedUiServices::lastMessage() const {
    const QStringList m = messages();
    return m.isEmpty() ? QString() : m.last();
}

// The request is logged first, so the callback can already read it through lastMessage(). The
// callback is moved out and the member cleared before the call: it runs once, and it may set a new
// onMsgBox for the next box without that being wiped afterwards.
void ScriptedUiServices::MsgBox(const QString& message, const QString& title) {
    m_requests.append({QStringLiteral("MsgBox"), message, title, {}});
    if (m_onMsg) {
        auto f = std::move(m_onMsg);
        m_onMsg = nullptr;
        f(message);
    }
}

MessageDialogSpec::Button ScriptedUiServices::MessageDialog(const MessageDialogSpec& desc) {
    m_requests.append({QStringLiteral("MessageDialog"), desc.message, desc.title, desc});
    // Runs before the queue is read, so the callback can still supply this dialog's answer through
    // answerDialog.
    if (m_onDialog)
        m_onDialog(desc);
    if (m_buttons.empty())
        return MessageDialogSpec::Button::Cancel;
    const auto b = m_buttons.front();
    m_buttons.pop_front();
    return b;
}

// OpenFile, SaveFile and SelectFolder draw on this one queue, so paths must be scripted in the
// order the dialogs appear, whatever their kind.
QString ScriptedUiServices::nextPath() {
    if (m_paths.empty())
        return QString();
    QString p = m_paths.front();
    m_paths.pop_front();
    return p;
}

QString ScriptedUiServices::OpenFile(const FileDialogSpec& desc) {
    m_requests.append({QStringLiteral("OpenFile"), desc.title, desc.title, {}});
    return nextPath();
}

QString ScriptedUiServices::SaveFile(const FileDialogSpec& desc) {
    m_requests.append({QStringLiteral("SaveFile"), desc.title, desc.title, {}});
    return nextPath();
}

QString ScriptedUiServices::SelectFolder(const FileDialogSpec& desc) {
    m_requests.append({QStringLiteral("SelectFolder"), desc.title, desc.title, {}});
    return nextPath();
}

std::optional<QColor> ScriptedUiServices::SelectColor(const QColor&, const QString& prompt) {
    m_requests.append({QStringLiteral("SelectColor"), prompt, QString(), {}});
    if (m_colors.empty())
        return std::nullopt;
    // A queued nullopt is used up like a colour, which lets a test cancel one choice and answer
    // the next.
    auto c = m_colors.front();
    m_colors.pop_front();
    return c;
}

void ScriptedUiServices::Beep() {
    m_requests.append({QStringLiteral("Beep"), QString(), QString(), {}});
}

bool ScriptedUiServices::OpenUrl(const QString& url) {
    m_requests.append({QStringLiteral("OpenUrl"), url, QString(), {}});
    return true;
}

bool ScriptedUiServices::LaunchFile(const QString& path) {
    m_requests.append({QStringLiteral("LaunchFile"), path, QString(), {}});
    return m_launches;
}

void ScriptedUiServices::Progress(const QString& caption, int value, int maximum) {
    m_progress.append({caption, value, maximum});
}

bool ScriptedUiServices::StoppableProgress(const QString& caption, int value, int maximum) {
    m_progress.append({caption, value, maximum, true});
    // Once the test's condition picks a report, the stop sticks and the condition is not asked
    // again: picked at value 3, reports 3, 4 and 5 all answer true.
    if (!m_stopped && m_stopWhen && m_stopWhen(m_progress.last()))
        m_stopped = true;
    return m_stopped;
}

void ScriptedUiServices::EndProgress() {
    ++m_progressEnds;
    // Clears the stop but keeps the condition, so the next progress is judged afresh.
    m_stopped = false;
}

ScopedScriptedUi::ScopedScriptedUi() {
    auto ui = std::make_unique<ScriptedUiServices>();
    // The raw pointer is taken before ownership moves to SetUi, and is valid as long as these
    // services stay installed.
    m_ui = ui.get();
    m_previous = SetUi(std::move(ui));
}

// Scopes may nest if they end in reverse order, as local variables do.
ScopedScriptedUi::~ScopedScriptedUi() {
    SetUi(std::move(m_previous));
}

} // namespace fw
