#pragma once
#include "UiServices.h"

#include <QElapsedTimer>
#include <QPointer>

class QLabel;
class QProgressBar;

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
    void EndProgress() override;

private:
    QElapsedTimer m_progressSince;
    QPointer<QWidget> m_progressWindow;
    QLabel* m_progressCaption = nullptr;
    QProgressBar* m_progressBar = nullptr;
};

} // namespace fw
