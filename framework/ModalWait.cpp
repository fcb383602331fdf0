/*
 * Blocks its caller on a nested event loop, which an event filter on the window ends at a hide and
 * the destroyed signal ends at a deletion.
 */
#include "ModalWait.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QWidget>

namespace fw {
namespace {

class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* w, QEventLoop* loop) : m_loop(loop) { w->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        // A close may still be refused by the window; an accepted one always hides it.
        if (e->type() == QEvent::Hide)
            m_loop->quit();
        return false;
    }

private:
    QEventLoop* m_loop;
};

} // namespace

void ShowModalAndWait(QWidget* window) {
    if (!window)
        return;
    QPointer<QWidget> guard(window);
    QEventLoop loop;
    HideWatcher watcher(window, &loop);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    window->raise();
    window->activateWindow();
    // What show() sets off may already have hidden or deleted the window. That quit came before
    // exec(), which would not see it and would wait on.
    if (guard && guard->isVisible())
        loop.exec();
    if (guard)
        guard->removeEventFilter(&watcher);
}

} // namespace fw
