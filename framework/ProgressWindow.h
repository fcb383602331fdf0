#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace fw {

// The window of a long command's progress. One that can be stopped has a Cancel button, takes the
// keyboard (Escape stops it too) and keeps every other window from input while it is up; one that
// cannot leaves the keyboard where it was.
class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    ProgressWindow(QWidget* over, bool stoppable);

    void Show(const QString& caption, int value, int maximum);
    bool StopAsked() const { return m_stopAsked; }
    bool StopOffered() const { return m_cancel != nullptr; }
    // Taken down by the command, not by the person: its close box and Escape ask to stop.
    void Finish();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    void askStop();

    QLabel* m_caption;
    QProgressBar* m_bar;
    QPushButton* m_cancel = nullptr;
    bool m_stopAsked = false;
    bool m_finishing = false;
};

} // namespace fw
