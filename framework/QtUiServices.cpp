#include "QtUiServices.h"

#include "framework/QuestionDialog.h"
#include "framework/StrayPopups.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace fw {

namespace {

QString chosenFile(QFileDialog& dialog) {
    CloseStrayPopupsWhenDone(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

void QtUiServices::MsgBox(const QString& message, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? QApplication::applicationName() : title, message,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

MessageDialogSpec::Button QtUiServices::MessageDialog(const MessageDialogSpec& desc) {
    // A question with a long text to read is kept to the screen, its text in a view of its own.
    if (!desc.details.isEmpty()) {
        QuestionDialog question(desc, QApplication::activeWindow());
        question.exec();
        return question.Answer();
    }
    QMessageBox box(QApplication::activeWindow());
    switch (desc.icon) {
    case MessageDialogSpec::Icon::Note:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageDialogSpec::Icon::Caution:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageDialogSpec::Icon::Stop:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageDialogSpec::Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    box.setWindowTitle(desc.title);
    box.setText(desc.message);
    box.setInformativeText(desc.explanation);
    QPushButton* action = box.addButton(desc.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel =
        desc.cancelCaption.isEmpty() ? nullptr : box.addButton(desc.cancelCaption, QMessageBox::RejectRole);
    QPushButton* alternate =
        desc.alternateCaption.isEmpty() ? nullptr : box.addButton(desc.alternateCaption, QMessageBox::DestructiveRole);
    box.setDefaultButton(desc.alternateIsDefault && alternate ? alternate
                         : desc.cancelIsDefault && cancel     ? cancel
                                                              : action);
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();
    if (alternate && box.clickedButton() == alternate)
        return MessageDialogSpec::Button::Alternate;
    if (box.clickedButton() == action)
        return MessageDialogSpec::Button::Action;
    return MessageDialogSpec::Button::Cancel;
}

// The dialogs are made here rather than by QFileDialog's static functions, so that their end can be
// watched.
QString QtUiServices::OpenFile(const FileDialogSpec& desc) {
    QFileDialog dialog(QApplication::activeWindow(), desc.title, desc.directory,
                       desc.filters.join(QStringLiteral(";;")));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QString QtUiServices::SaveFile(const FileDialogSpec& desc) {
    QString start = desc.directory;
    if (!desc.suggestedName.isEmpty())
        start = start.isEmpty() ? desc.suggestedName : start + QLatin1Char('/') + desc.suggestedName;
    QFileDialog dialog(QApplication::activeWindow(), desc.title, start, desc.filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return chosenFile(dialog);
}

QString QtUiServices::SelectFolder(const FileDialogSpec& desc) {
    QFileDialog dialog(QApplication::activeWindow(), desc.title, desc.directory);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenFile(dialog);
}

std::optional<QColor> QtUiServices::SelectColor(const QColor& initial, const QString& prompt) {
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow(), prompt);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

void QtUiServices::Beep() {
    QApplication::beep();
}

bool QtUiServices::OpenUrl(const QString& url) {
    return QDesktopServices::openUrl(QUrl(url));
}

bool QtUiServices::LaunchFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void QtUiServices::Progress(const QString& caption, int value, int maximum) {
    if (!m_progressSince.isValid())
        m_progressSince.start();
    // A short command finishes before a window could be read.
    if (!m_progressWindow && m_progressSince.elapsed() < 1000)
        return;
    if (!m_progressWindow) {
        QWidget* over = QApplication::activeWindow();
        auto* window = new QWidget(over, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
        window->setAttribute(Qt::WA_DeleteOnClose);
        // The keyboard stays where the person left it, and no wait on a message box takes this for one.
        window->setAttribute(Qt::WA_ShowWithoutActivating);
        window->setObjectName(QStringLiteral("ProgressWindow"));
        window->setWindowTitle(QApplication::applicationName() + QStringLiteral(": working"));
        auto* layout = new QVBoxLayout(window);
        m_progressCaption = new QLabel(window);
        m_progressBar = new QProgressBar(window);
        m_progressBar->setMinimumWidth(320);
        layout->addWidget(m_progressCaption);
        layout->addWidget(m_progressBar);
        m_progressWindow = window;
        window->adjustSize();
        if (over)
            window->move(over->geometry().center() - window->rect().center());
        window->show();
    }
    m_progressCaption->setText(caption);
    m_progressBar->setRange(0, maximum);
    m_progressBar->setValue(maximum > 0 ? value : 0);
}

void QtUiServices::EndProgress() {
    m_progressSince.invalidate();
    if (m_progressWindow)
        m_progressWindow->close();
    m_progressWindow = nullptr;
    m_progressCaption = nullptr;
    m_progressBar = nullptr;
}

} // namespace fw
