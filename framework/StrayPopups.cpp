#include "framework/StrayPopups.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>

namespace fw {

void CloseStrayPopupsWhenDone(QDialog& dialog) {
    QObject::connect(&dialog, &QDialog::finished, &dialog, [] {
        // Bounded: a popup that refuses to close must not hang the program.
        for (int left = 8; left > 0; --left) {
            QWidget* popup = QApplication::activePopupWidget();
            if (!popup)
                return;
            popup->close();
        }
    });
}

} // namespace fw
