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

MessageDialogSpec::Button QtUiServices::MessageDialog(const MessageDialogSpec& spec) {
    QMessageBox box(QApplication::activeWindow());
    switch (spec.icon) {
    case MessageDialogSpec::Icon::Note: box.setIcon(QMessageBox::Information); break;
    case MessageDialogSpec::Icon::Caution: box.setIcon(QMessageBox::Warning); break;
    case MessageDialogSpec::Icon::Stop: box.setIcon(QMessageBox::Critical); break;
    case MessageDialogSpec::Icon::Question: box.setIcon(QMessageBox::Question); break;
    }
    box.setWindowTitle(spec.title);
    box.setText(spec.message);
    box.setInformativeText(spec.explanation);
    QPushButton* action = box.addButton(spec.actionCaption, QMessageBox::AcceptRole);
    QPushButton* cancel = spec.cancelCaption.isEmpty() ? nullptr : box.addButton(spec.cancelCaption, QMessageBox::RejectRole);
    QPushButton* alternate =
        spec.alternateCaption.isEmpty() ? nullptr : box.addButton(spec.alternateCaption, QMessageBox::DestructiveRole);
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

QString QtUiServices::OpenFile(const FileDialogSpec& spec) {
    return QFileDialog::getOpenFileName(QApplication::activeWindow(), spec.title, spec.directory,
                                        spec.filters.join(QStringLiteral(";;")));
}

QString QtUiServices::SaveFile(const FileDialogSpec& spec) {
    QString start = spec.directory;
    if (!spec.suggestedName.isEmpty())
        start = start.isEmpty() ? spec.suggestedName : start + QLatin1Char('/') + spec.suggestedName;
    return QFileDialog::getSaveFileName(QApplication::activeWindow(), spec.title, start,
                                        spec.filters.join(QStringLiteral(";;")));
}

QString QtUiServices::SelectFolder(const FileDialogSpec& spec) {
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), spec.title, spec.directory);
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
