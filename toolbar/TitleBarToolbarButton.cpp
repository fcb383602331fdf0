#include "TitleBarToolbarButton.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

TitleBarToolbarButton::TitleBarToolbarButton(QWidget* window) : QAbstractButton(window) {
    setObjectName(QStringLiteral("WindowToolbarButton"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    resize(sizeHint());
    window->installEventFilter(this);
    keepInCorner();
    show();
}

void TitleBarToolbarButton::keepInCorner() {
    if (QWidget* w = parentWidget()) {
        // Low enough to stay clear of the chevron of the text-only bar, which starts 6 pixels down.
        move(w->width() - width() - 4, 0);
        raise();
    }
}

bool TitleBarToolbarButton::eventFilter(QObject* watched, QEvent* e) {
    if (watched == parentWidget() &&
        (e->type() == QEvent::Resize || e->type() == QEvent::Show || e->type() == QEvent::ChildAdded)) {
        keepInCorner();
        // The window's menu bar fits itself to the same resize and raises itself over the button;
        // raised again once every handler of the event has run, the button stays on top.
        QMetaObject::invokeMethod(this, &TitleBarToolbarButton::keepInCorner, Qt::QueuedConnection);
    }
    return QAbstractButton::eventFilter(watched, e);
}

void TitleBarToolbarButton::paintEvent(QPaintEvent*) {
    QPainter g(this);
    g.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    const QRectF r = QRectF(rect()).adjusted(0.5, -3.5, -0.5, -0.5);
    capsule.addRoundedRect(r, 3, 3);
    g.fillPath(capsule, isDown() ? QColor(0x9a, 0x9a, 0x9a) : QColor(0xd6, 0xd6, 0xd6));
    g.setPen(QColor(0x80, 0x80, 0x80));
    g.drawPath(capsule);
}
