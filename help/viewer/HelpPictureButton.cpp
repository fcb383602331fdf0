/*
 * Draws one pixmap at the top left corner and passes pointer events on as signals, keeping no
 * pressed or hover state of its own.
 */
#include "help/viewer/HelpPictureButton.h"

#include <QMouseEvent>
#include <QPainter>

HelpPictureButton::HelpPictureButton(QWidget* parent) : QWidget(parent) {}

void HelpPictureButton::SetPicture(const QPixmap& picture) {
    m_picture = picture;
    update();
}

void HelpPictureButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!m_picture.isNull())
        p.drawPixmap(0, 0, m_picture);
}

void HelpPictureButton::enterEvent(QEnterEvent*) {
    emit MouseEnter();
}

void HelpPictureButton::leaveEvent(QEvent*) {
    emit MouseExit();
}

void HelpPictureButton::mousePressEvent(QMouseEvent* e) {
    const QPoint at = e->position().toPoint();
    emit MouseDown(at.x(), at.y());
}

void HelpPictureButton::mouseReleaseEvent(QMouseEvent* e) {
    // Positions are relative to the widget. Qt sends the release to the widget that took the
    // press, so it can lie outside the button.
    const QPoint at = e->position().toPoint();
    emit MouseUp(at.x(), at.y());
}
