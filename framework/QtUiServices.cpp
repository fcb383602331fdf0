#include "QtUiServices.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

namespace fw {

void QtUiServices::MsgBox(const QString& message, const QString& title) {
    QMessageBox box(QMessageBox::NoIcon, title.isEmpty() ? QApplication::applicationName() : title, message,
                    QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

MessageDialogSpec::Button QtUiServices::MessageDialog(const MessageDialogSpec& desc) {
    QMessageBox box(QApplication::activeWindow());
    switch (desc.icon) {
    case MessageDialogSpec::Icon::Note: box.setIcon(QMessageBox::Information); break;
    case MessageDialogSpec::Icon::Caution: box.setIcon(QMessageBox::Warning); break;
    case MessageDialogSpec::Icon::Stop: box.setIcon(QMessageBox::Critical); break;
    case MessageDialogSpec::Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    box.setWindowTitle(desc.title);
    box.setText(desc.message);
    box.setInformativeText(desc.explanation);
    QPushButton* action = box.addButton(desc.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = desc.cancelCaption.isEmpty() ? nullptr : box.addButton(desc.cancelCaption, QMessageBox::RejectRole);
    QPushButton* alternate =
        desc.alternateCaption.isEmpty() ? nullptr : box.addButton(desc.alternateCaption, QMessageBox::DestructiveRole);
    box.setDefaultButton(action);
    if (cancel)
        box.setEscapeButton(cancel);
    box.exec();
    if (alternate && box.clickedButton() == alternate)
        return MessageDialogSpec::Button::Alternate;
    if (box.clickedButton() == action)
        return MessageDialogSpec::Button::Action;
    return MessageDialogSpec::Button::Cancel;
}

QString QtUiServices::OpenFile(const FileDialogSpec& desc) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), desc.title, desc.directory,
                                        desc.filters.join(QStringLiteral(";;")));
}

QString QtUiServices::SaveFile(const FileDialogSpec& desc) {
    QString start = desc.directory;
    if (!desc.suggestedName.isEmpty())
        start = start.isEmpty() ? desc.suggestedName : start + QLatin1Char('/') + desc.suggestedName;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), desc.title, start,
                                        desc.filters.join(QStringLiteral(";;")));
}

QString QtUiServices::SelectFolder(const FileDialogSpec& desc) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), desc.title, desc.directory);
}

std::optional<QColor> QtUiServices::SelectColor(const QColor& initial, const QString& prompt) {
    const QColor c = QColorDialog::getColor(initial, QApplication::activeWindow(), prompt);
    if (!c.isValid())
        return std::nullopt;
    return c;
}

void QtUiServices::Beep() { QApplication::beep(); }

bool QtUiServices::OpenUrl(const QString& url) { return QDesktopServices::openUrl(QUrl(url)); }

bool QtUiServices::LaunchFile(const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

} // namespace fw
