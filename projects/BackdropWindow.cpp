/*
 * Paints a stretched picture beneath the window's own painting. SetBackdrop swaps the picture and
 * schedules a repaint; while the picture is null, paintEvent leaves the drawing to the base class.
 */
#include "projects/BackdropWindow.h"

#include "framework/Resources.h"
#include "projects/ProjectPictures.h"

#include <QPainter>

BackdropWindow::BackdropWindow(Qt::WindowFlags flags) : fw::Window(nullptr, flags) {
    InitProjectPictures();
}

void BackdropWindow::SetBackdrop(const QString& pictureName) {
    m_backdrop = fw::Picture(pictureName);
    update();
}

void BackdropWindow::paintEvent(QPaintEvent* e) {
    if (!m_backdrop.isNull()) {
        // This painter ends with the block, before the base class paints, because a widget allows
        // one active painter at a time.
        QPainter p(this);
        p.drawPixmap(QRect(0, TopInset(), width(), height() - TopInset()), m_backdrop);
    }
    fw::Window::paintEvent(e);
}
