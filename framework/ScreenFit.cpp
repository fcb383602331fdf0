#include "framework/ScreenFit.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace fw {
namespace {

// A title bar and thin borders, for when no framed window tells what the window manager draws.
const QMargins kFrameGuess(4, 30, 4, 4);

QMargins frameOf(const QWidget* window) {
    if (window && window->windowHandle()) {
        const QMargins m = window->windowHandle()->frameMargins();
        if (!m.isNull())
            return m;
    }
    return kFrameGuess;
}

// The visible window this one opens over: its parent's, else the active one.
QWidget* openerOf(QWidget* window) {
    QWidget* opener = window->parentWidget() ? window->parentWidget()->window() : QApplication::activeWindow();
    return opener && opener != window && opener->isVisible() ? opener : nullptr;
}

} // namespace

QRect FitWithin(const QRect& frame, const QRect& area) {
    QRect out = frame;
    out.moveLeft(std::max(area.left(), std::min(out.left(), area.right() + 1 - out.width())));
    out.moveTop(std::max(area.top(), std::min(out.top(), area.bottom() + 1 - out.height())));
    return out;
}

void PlaceOnScreen(QWidget* window) {
    if (!window || !window->isWindow() || window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    QWidget* opener = openerOf(window);
    QScreen* screen = opener ? opener->screen() : window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QMargins frame = frameOf(opener);
    QRect outer(window->pos(), window->size().grownBy(frame));
    if (!window->testAttribute(Qt::WA_Moved))
        outer.moveCenter(opener ? opener->frameGeometry().center() : area.center());
    window->move(FitWithin(outer, area).topLeft());
}

} // namespace fw
