#include "mainwindow/SignOffButton.h"

#include <QIcon>
#include <QPalette>
#include <QPushButton>

namespace SignOffButton {

void MakeInert(QPushButton* button) {
    QPalette palette = button->palette();
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        palette.setColor(QPalette::Disabled, role, palette.color(QPalette::Active, role));
    button->setPalette(palette);
    button->setEnabled(false);
}

void Show(QPushButton* button, const QPixmap& dot, const QString& caption) {
    QIcon icon;
    // A disabled button draws its icon's Disabled pixmap, which Qt would otherwise grey.
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled})
        icon.addPixmap(dot, mode);
    button->setIcon(icon);
    button->setText(caption);
    button->show();
}

} // namespace SignOffButton
