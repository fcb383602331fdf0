#pragma once
#include <QColor>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QWidget;

namespace fw {

// A three-button message dialog: custom captions, the clicked button comes back.
struct MessageDialogSpec {
    enum class Icon { Note, Caution, Stop, Question };
    enum class Button { Action, Cancel, Alternate };
    Icon icon = Icon::Note;
    QString title;
    QString message;
    QString explanation;
    QString actionCaption = QStringLiteral("OK");
    QString cancelCaption;    // empty: no cancel button
    QString alternateCaption; // empty: no alternate button
    // Return presses Cancel instead of the action: for actions that destroy what cannot be restored.
    bool cancelIsDefault = false;
};

struct FileDialogSpec {
    QString title;
    QString directory;
    QString suggestedName; // save dialogs
    QStringList filters;   // e.g. "Ardvels Export File (*.avx)"
};

// Everything that waits on a person or reaches outside the program goes through here, so tests
// can answer and inspect it. The program installs QtUiServices; tests install ScriptedUiServices.
class UiServices {
public:
    virtual ~UiServices() = default;
    virtual void MsgBox(const QString& message, const QString& title = QString()) = 0;
    virtual MessageDialogSpec::Button MessageDialog(const MessageDialogSpec& desc) = 0;
    // Empty result: the user cancelled.
    virtual QString OpenFile(const FileDialogSpec& desc) = 0;
    virtual QString SaveFile(const FileDialogSpec& desc) = 0;
    virtual QString SelectFolder(const FileDialogSpec& desc) = 0;
    virtual std::optional<QColor> SelectColor(const QColor& initial, const QString& prompt) = 0;
    virtual void Beep() = 0;
    virtual bool OpenUrl(const QString& url) = 0; // web and mailto:
    virtual bool LaunchFile(const QString& path) = 0;
    // A long command's progress: value of maximum rows done (maximum 0: no measure). Shown only
    // once the command has run about a second; EndProgress takes it down.
    virtual void Progress(const QString& caption, int value, int maximum) = 0;
    // The same for a command that can stop part-way, with a Cancel button: true once the person asked
    // it to stop, until EndProgress.
    virtual bool StoppableProgress(const QString& caption, int value, int maximum) {
        Progress(caption, value, maximum);
        return false;
    }
    virtual void EndProgress() = 0;
};

UiServices& Ui();
// Takes ownership; returns the previous services (may be null).
std::unique_ptr<UiServices> SetUi(std::unique_ptr<UiServices> services);

} // namespace fw
