#include "framework/ScreenFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>

namespace fw {
namespace {

void moveOnScreen(QWidget* window) {
    const QRect frame = window->frameGeometry();
    QScreen* screen = QGuiApplication::screenAt(frame.center());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    const QRect fitted = FitWithin(frame, screen->availableGeometry());
    if (fitted.topLeft() != frame.topLeft())
        window->move(fitted.topLeft());
}

// Watches where the window system puts a window that has just opened, until the person first uses it
// or it has had time to settle: after that a move is the person's own.
class ArrivalWatch : public QObject {
public:
    explicit ArrivalWatch(QWidget* window) : QObject(window), m_window(window) {
        window->installEventFilter(this);
        QTimer::singleShot(kSettleMs, this, &ArrivalWatch::end);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched != m_window)
            return false;
        switch (e->type()) {
        case QEvent::Move:
        case QEvent::Show:
            moveOnScreen(m_window);
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
            end();
            break;
        default:
            break;
        }
        return false;
    }

private:
    static constexpr int kSettleMs = 2000;
    void end() {
        if (m_window)
            m_window->removeEventFilter(this);
        deleteLater();
    }
    QPointer<QWidget> m_window;
};

} // namespace

QRect FitWithin(const QRect& frame, const QRect& area) {
    QRect out = frame;
    out.moveLeft(std::max(area.left(), std::min(out.left(), area.right() + 1 - out.width())));
    out.moveTop(std::max(area.top(), std::min(out.top(), area.bottom() + 1 - out.height())));
    return out;
}

void KeepOnScreenWhenShown(QWidget* window) {
    if (!window || !window->isWindow())
        return;
    // A place the window chose itself is known already; the window manager's comes with a move.
    moveOnScreen(window);
    new ArrivalWatch(window);
}

} // namespace fw
