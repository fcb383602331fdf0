#pragma once
#include "plugins/splitter/WindowSplitter.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPoint>
#include <vector>

// A 400 x 300 window split by one bar: a pane and a no-resize button on each side. The vertical bar stands
// at x 200 (14 wide), the horizontal one at y 150 (10 high).
struct SplitterPanes {
    QWidget window;
    QWidget* before = new QWidget(&window);
    QWidget* after = new QWidget(&window);
    QWidget* beforeButton = new QWidget(&window);
    QWidget* afterButton = new QWidget(&window);
    WindowSplitter* bar = new WindowSplitter(&window);

    // What the bar reported, in order.
    std::vector<QPoint> moves;
    std::vector<bool> docked, undocked;
    std::vector<QPoint> downs, ups;

    // Event times advance by more than any double-click time unless a test sets them.
    quint64 clock = 1'000'000;

    explicit SplitterPanes(bool horizontal = false) {
        window.resize(400, 300);
        if (horizontal) {
            bar->setGeometry(0, 150, 400, 10);
            before->setGeometry(0, 0, 400, 150);
            after->setGeometry(0, 160, 400, 140);
            beforeButton->setGeometry(10, 100, 50, 20);
            afterButton->setGeometry(10, 200, 50, 20);
        } else {
            bar->setGeometry(200, 0, 14, 300);
            before->setGeometry(0, 0, 200, 300);
            after->setGeometry(214, 0, 186, 300);
            beforeButton->setGeometry(100, 10, 50, 20);
            afterButton->setGeometry(300, 10, 50, 20);
        }
        bar->AddControl(before, true);
        bar->AddControlNoResize(beforeButton, true);
        bar->AddControl(after, false);
        bar->AddControlNoResize(afterButton, false);
        QObject::connect(bar, &WindowSplitter::SplitterMoved, [this](int x, int y) { moves.emplace_back(x, y); });
        QObject::connect(bar, &WindowSplitter::Docked, [this](bool b) { docked.push_back(b); });
        QObject::connect(bar, &WindowSplitter::Undocked, [this](bool b) { undocked.push_back(b); });
        QObject::connect(bar, &WindowSplitter::MouseDown, [this](int x, int y) { downs.emplace_back(x, y); });
        QObject::connect(bar, &WindowSplitter::MouseUp, [this](int x, int y) { ups.emplace_back(x, y); });
    }

    // Draws the bar once, which fixes its orientation as drawing does.
    void draw() { bar->grab(); }

    // Mouse events go straight to the bar, at a point given in window coordinates. Returns whether the
    // event was taken.
    bool send(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF local = at - bar->pos();
        QMouseEvent e(type, local, bar->mapToGlobal(local), button, buttons, Qt::NoModifier);
        e.setTimestamp(clock);
        QApplication::sendEvent(bar, &e);
        return e.isAccepted();
    }
    bool press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        clock += 10'000;
        return send(QEvent::MouseButtonPress, at, button, button);
    }
    // A press that follows the latest one after `ms` milliseconds.
    bool pressAfter(quint64 ms, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        clock += ms;
        return send(QEvent::MouseButtonPress, at, button, button);
    }
    void drag(QPoint at, Qt::MouseButton button = Qt::LeftButton) { send(QEvent::MouseMove, at, Qt::NoButton, button); }
    void hover(QPoint at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        send(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    void click(QPoint at) {
        press(at);
        release(at);
    }
};
