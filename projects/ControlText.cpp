/*
 * Changes just the font's size; a null control or non-positive size is ignored.
 */
#include "projects/ControlText.h"

#include <QWidget>

void SetTextPixelSize(QWidget* control, int pixels) {
    if (!control || pixels <= 0)
        return;
    QFont f = control->font();
    f.setPixelSize(pixels);
    control->setFont(f);
}
