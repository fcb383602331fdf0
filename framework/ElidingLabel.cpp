/*
 * Draws a label's text with its middle left out when the box is too narrow, and otherwise leaves
 * painting and tooltips to QLabel. Both overrides ask IsElided(), which works from the present
 * width, so nothing needs updating on a resize.
 */
#include "framework/ElidingLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace fw {

ElidingLabel::ElidingLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setWordWrap(false);
    // Markup would be measured and cut as if it were text.
    setTextFormat(Qt::PlainText);
}

QRect ElidingLabel::textRect() const {
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

QString ElidingLabel::ShownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textRect().width());
}

bool ElidingLabel::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip && IsElided()) {
        QToolTip::showText(static_cast<QHelpEvent*>(e)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(e);
}

void ElidingLabel::paintEvent(QPaintEvent* e) {
    if (!IsElided()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    // QLabel's own painting is skipped on this path, so the frame has to be drawn here.
    drawFrame(&p);
    style()->drawItemText(&p, textRect(), int(QStyle::visualAlignment(layoutDirection(), alignment())), palette(),
                          isEnabled(), ShownText(), foregroundRole());
}

} // namespace fw
