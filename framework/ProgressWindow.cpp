#include "framework/ProgressWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace fw {

ProgressWindow::ProgressWindow(QWidget* over, bool stoppable)
    : QDialog(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_caption(new QLabel(this)),
      m_bar(new QProgressBar(this)) {
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("ProgressWindow"));
    setWindowTitle(QApplication::applicationName() + QStringLiteral(": working"));
    auto* layout = new QVBoxLayout(this);
    m_bar->setMinimumWidth(320);
    layout->addWidget(m_caption);
    layout->addWidget(m_bar);
    if (stoppable) {
        // The command goes on between beats only: input elsewhere would start another command
        // inside this one.
        setWindowModality(Qt::ApplicationModal);
        m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
        m_cancel->setObjectName(QStringLiteral("ProgressCancel"));
        m_cancel->setDefault(true);
        connect(m_cancel, &QPushButton::clicked, this, &ProgressWindow::askStop);
        layout->addWidget(m_cancel, 0, Qt::AlignRight);
    } else {
        // The keyboard stays where the person left it, and no wait on a message box takes this for one.
        setAttribute(Qt::WA_ShowWithoutActivating);
    }
}

void ProgressWindow::Show(const QString& caption, int value, int maximum) {
    if (!m_stopAsked)
        m_caption->setText(caption);
    m_bar->setRange(0, maximum);
    m_bar->setValue(maximum > 0 ? value : 0);
    if (isVisible())
        return;
    adjustSize();
    if (QWidget* over = parentWidget())
        move(over->geometry().center() - rect().center());
    show();
    if (m_cancel) {
        activateWindow();
        m_cancel->setFocus();
    }
}

void ProgressWindow::Finish() {
    m_finishing = true;
    close();
}

void ProgressWindow::askStop() {
    if (m_stopAsked)
        return;
    m_stopAsked = true;
    if (m_cancel)
        m_cancel->setEnabled(false);
    m_caption->setText(QStringLiteral("Stopping…"));
}

void ProgressWindow::reject() {
    if (m_cancel)
        askStop();
}

void ProgressWindow::closeEvent(QCloseEvent* event) {
    // QDialog's own would reject, which here asks to stop.
    if (m_finishing) {
        event->accept();
        return;
    }
    event->ignore();
    if (m_cancel)
        askStop();
}

} // namespace fw
