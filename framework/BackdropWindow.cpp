/*
 * Paints a stored picture beneath the window's own drawing, stretched to fill the area below
 * TopInset.
 */
#include "framework/BackdropWindow.h"

#include "framework/Resources.h"

#include <QPainter>

namespace fw {

BackdropWindow::BackdropWindow(Qt::WindowFlags flags) : Window(nullptr, flags) {}

void BackdropWindow::SetBackdrop(const QString& pictureName) {
    m_backdrop = Picture(pictureName);
    update();
}

void BackdropWindow::paintEvent(QPaintEvent* e) {
    if (!m_backdrop.isNull()) {
        // This painter must end before the base class paints, since a widget takes one active
        // painter at a time.
        QPainter p(this);
        p.drawPixmap(QRect(0, TopInset(), width(), height() - TopInset()), m_backdrop);
    }
    Window::paintEvent(e);
}

} // namespace fw
