/*
 * Declares the UiServices implementation whose members carry progress from call to call, so one
 * object must receive a command's beats and its EndProgress.
 */
#pragma once
#include "framework/ProgressWindow.h"
#include "framework/UiServices.h"

#include <QElapsedTimer>
#include <QPointer>

namespace fw {

// The real dialogs, on Qt.
class QtUiServices : public UiServices {
public:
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
    // False while the command is too young for a window.
    bool showProgress(const QString& caption, int value, int maximum, bool stoppable);
    QWidget* dialogParent() const;

    // Invalid between commands; the first beat starts it and EndProgress invalidates it.
    QElapsedTimer m_progressSince;
    // The window deletes itself on close, so a guarded pointer is needed to notice that it is
    // gone.
    QPointer<ProgressWindow> m_progressWindow;
    // Reads as null if that window is destroyed before the next message box asks for a parent.
    QPointer<QWidget> m_returnTo;
};

} // namespace fw
