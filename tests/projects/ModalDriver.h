#pragma once
#include "framework/Window.h"

#include <QApplication>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// The drivers still waiting; a test's end stops them so none acts on the next test's windows.
inline QObject& PendingDrivers() {
    static QObject drivers;
    return drivers;
}
inline void StopAllDrivers() {
    qDeleteAll(PendingDrivers().findChildren<QTimer*>(Qt::FindDirectChildrenOnly));
}

// Acts on a window once it is up: from the event loop (a modal wait runs one), the first visible
// window of class W gets f. Gives up, failing the test, when none comes after many turns of the loop.
template <class W> void WhenShown(std::function<void(W*)> f, int turns = 200000) {
    auto* timer = new QTimer(&PendingDrivers());
    timer->setInterval(0);
    auto left = std::make_shared<int>(turns);
    QObject::connect(timer, &QTimer::timeout, [timer, f, left] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w); found && found->isVisible() && !found->IsClosing()) {
                timer->stop();
                timer->deleteLater();
                f(found);
                return;
            }
        if (--*left <= 0) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "the window never came up: " << W::staticMetaObject.className();
            // Whatever waits modally must not wait for ever.
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->isVisible())
                    w->close();
        }
    });
    timer->start();
}

// The open windows of class W.
template <class W> QList<W*> OpenWindows() {
    QList<W*> out;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible() && !found->IsClosing())
            out.append(found);
    return out;
}
