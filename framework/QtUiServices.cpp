/*
 * Answers requests for message boxes, file and colour pickers, the beep, links and progress with
 * Qt's own widgets and desktop services. The dialogs run modally and hand back the choice, with an
 * empty string or no value when nothing was chosen. Progress beats share one clock and one window:
 * the first beat starts the clock, a beat at least a second later opens the window, and
 * EndProgress resets both for the next command. EndProgress also keeps the window the command came
 * from, which message boxes use as parent while no window is active.
 */
#include "QtUiServices.h"

#include "framework/FileNames.h"
#include "framework/ProgressWindow.h"
#include "framework/StrayPopups.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace fw {

namespace {

// The dialog must be fully set up before it comes here, since exec runs it to its end. An accepted
// dialog without a selection gives an empty string too, as value(0) falls back to a default on an
// empty list.
QString chosenFile(QFileDialog& dialog) {
    CloseStrayPopupsWhenDone(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

} // namespace

void QtUiServices::MsgBox(const QString& message, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? QApplication::applicationName() : title, message,
                    QMessageBox::Ok, dialogParent());
    box.exec();
}

MessageDialogSpec::Button QtUiServices::MessageDialog(const MessageDialogSpec& desc) {
    QMessageBox box(dialogParent());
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
    // An optional button whose caption is empty stays null, so the code below tests it before use.
    QPushButton* cancel =
        desc.cancelCaption.isEmpty() ? nullptr : box.addButton(desc.cancelCaption, QMessageBox::RejectRole);
    QPushButton* alternate =
        desc.alternateCaption.isEmpty() ? nullptr : box.addButton(desc.alternateCaption, QMessageBox::DestructiveRole);
    // With cancelIsDefault set but no cancel caption, the action becomes the default.
    box.setDefaultButton(desc.cancelIsDefault && cancel ? cancel : action);
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();
    if (alternate && box.clickedButton() == alternate)
        return MessageDialogSpec::Button::Alternate;
    if (box.clickedButton() == action)
        return MessageDialogSpec::Button::Action;
    // Whatever is neither of the two buttons tested above counts as Cancel, a null clickedButton
    // included.
    return MessageDialogSpec::Button::Cancel;
}

// The dialogs are made here rather than by QFileDialog's static functions, so that their end can be
// watched.
QString QtUiServices::OpenFile(const FileDialogSpec& desc) {
    // QFileDialog splits its filter text at ";;": "Text (*.txt)" and "All (*)" go in as "Text
    // (*.txt);;All (*)".
    QFileDialog dialog(QApplication::activeWindow(), desc.title, desc.directory,
                       desc.filters.join(QStringLiteral(";;")));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QString QtUiServices::SaveFile(const FileDialogSpec& desc) {
    QString start = desc.directory;
    // Whoever proposed it, a name the file system would refuse is not offered.
    const QString name = ShortenedFileName(desc.suggestedName);
    // QFileDialog opens in the folder part of the start path and proposes the rest as the name:
    // "C:/Plans" and "a.txt" give "C:/Plans/a.txt". Without a name it just opens in the directory.
    if (!name.isEmpty())
        start = start.isEmpty() ? name : start + QLatin1Char('/') + name;
    QFileDialog dialog(QApplication::activeWindow(), desc.title, start, desc.filters.join(QStringLiteral(";;")));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    return chosenFile(dialog);
}

QString QtUiServices::SelectFolder(const FileDialogSpec& desc) {
    QFileDialog dialog(QApplication::activeWindow(), desc.title, desc.directory);
    dialog.setFileMode(QFileDialog::Directory);
    // This option counts only in the Directory file mode set above.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenFile(dialog);
}

std::optional<QColor> QtUiServices::SelectColor(const QColor& initial, const QString& prompt) {
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow(), prompt);
    // QColorDialog reports a cancelled choice as an invalid colour.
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
    // fromLocalFile keeps a # in the file's name; read as URL text, it would begin a fragment and
    // cut the path short.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Handles no events itself, unlike StoppableProgress, so a command that calls this is not
// re-entered by input.
void QtUiServices::Progress(const QString& caption, int value, int maximum) {
    showProgress(caption, value, maximum, false);
}

bool QtUiServices::StoppableProgress(const QString& caption, int value, int maximum) {
    if (!showProgress(caption, value, maximum, true))
        return false;
    // The window is modal: only its Cancel button, and Escape, reach the program meanwhile.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // The events just handled may have ended the progress or destroyed the window, so the pointer
    // is tested again.
    return m_progressWindow && m_progressWindow->StopAsked();
}

// Beats at 0, 400 and 1100 ms return false, false and true, the third one opening the window. Once
// it is up, the clock no longer matters. The stoppable flag counts only for the beat that creates
// the window; later beats keep its kind.
bool QtUiServices::showProgress(const QString& caption, int value, int maximum, bool stoppable) {
    if (!m_progressSince.isValid())
        m_progressSince.start();
    // A short command finishes before a window could be read.
    if (!m_progressWindow && m_progressSince.elapsed() < 1000)
        return false;
    if (!m_progressWindow)
        m_progressWindow = new ProgressWindow(QApplication::activeWindow(), stoppable);
    m_progressWindow->Show(caption, value, maximum);
    return true;
}

void QtUiServices::EndProgress() {
    m_progressSince.invalidate();
    if (m_progressWindow) {
        // A stoppable one had the keyboard: it goes back to the window the command was started from,
        // and a message that follows stands over that window, not wherever the screen's middle is.
        m_returnTo = m_progressWindow->StopOffered() ? m_progressWindow->parentWidget() : nullptr;
        // The stop button and the parent are read before this call, because closing the window
        // schedules its deletion.
        m_progressWindow->Finish();
        if (m_returnTo)
            m_returnTo->activateWindow();
    }
    // Deletion on close happens later, from the event loop. Were the pointer kept until then, the
    // next command's first beat would take the closed window for its own and skip the one-second
    // wait.
    m_progressWindow = nullptr;
}

// May return null, which gives the message box no parent: no window is active and m_returnTo was
// never set, was cleared, or its window is gone.
QWidget* QtUiServices::dialogParent() const {
    QWidget* active = QApplication::activeWindow();
    return active ? active : m_returnTo.data();
}

} // namespace fw
