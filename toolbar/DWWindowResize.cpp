#include "DWWindowResize.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QResizeEvent>
#include <QVariantAnimation>
#include <QWidget>
#include <QWindow>

namespace DWWindowResize {
namespace {

int& durationSetting() {
    static int ms = -1;
    return ms;
}

int duration() {
    if (durationSetting() >= 0)
        return durationSetting();
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal") ? 0 : 120;
}

// A whole pixel from a sum with a halved difference: the fraction is dropped.
int px(double v) {
    return static_cast<int>(v);
}

QRect targetGeometry(const QRect& now, int newWidth, int newHeight, int anchor) {
    int T = now.top(), L = now.left();
    const int dW = newWidth - now.width(), dH = newHeight - now.height();
    switch (anchor) {
    case 1:
        L -= dW;
        break;
    case 2:
        T -= dH;
        break;
    case 3:
        T -= dH;
        L -= dW;
        break;
    case 4:
        L = px(L - dW / 2.0);
        break;
    case 5:
        T = px(T - dH / 2.0);
        break;
    case 6:
        T -= dH;
        L = px(L - dW / 2.0);
        break;
    case 7:
        T = px(T - dH / 2.0);
        L -= dW;
        break;
    default: // 0 and unknown anchors keep the position
        break;
    }
    return QRect(L, T, newWidth, newHeight);
}

void slide(QWidget* w, const QRect& from, const QRect& to, int ms) {
    QVariantAnimation anim;
    anim.setStartValue(from);
    anim.setEndValue(to);
    anim.setDuration(ms);
    QObject::connect(&anim, &QVariantAnimation::valueChanged, w,
                     [w](const QVariant& v) { w->setGeometry(v.toRect()); });
    QEventLoop loop;
    QObject::connect(&anim, &QVariantAnimation::finished, &loop, &QEventLoop::quit);
    anim.start();
    // No clicks or keys while the window slides: they would land on controls in motion.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void SmoothResizeWindow(QWidget* w, int newWidth, int newHeight, int anchor) {
    if (!w)
        return;
    const QRect now = w->geometry();
    const QRect to = targetGeometry(now, newWidth, newHeight, anchor);
    // Only a window on screen slides; one still being shown or hidden is resized at once.
    const bool onScreen = w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
    if (const int ms = duration(); ms > 0 && onScreen && to != now)
        slide(w, now, to, ms);
    w->setGeometry(to);
    if (!w->isVisible()) {
        // A hidden window gets its resize event only when shown; the controls' anchors must hold now.
        QResizeEvent e(w->size(), now.size());
        QCoreApplication::sendEvent(w, &e);
    }
    w->repaint();
}

void SetDuration(int milliseconds) {
    durationSetting() = milliseconds;
}

} // namespace DWWindowResize
