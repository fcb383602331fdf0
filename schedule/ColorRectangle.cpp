/*
 * Paints a colour swatch with a black frame and signals mouse presses on it.
 */
#include "schedule/ColorRectangle.h"

#include <QMouseEvent>
#include <QPainter>

ColorRectangle::ColorRectangle(QWidget* parent) : QWidget(parent) {}

void ColorRectangle::SetFillColor(const QColor& c) {
    m_fill = c;
    update();
}

void ColorRectangle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_fill);
    p.setPen(QColor(0, 0, 0));
    // Without the -1, the right and bottom edges would fall outside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorRectangle::mousePressEvent(QMouseEvent* e) {
    emit MouseDown(int(e->position().x()), int(e->position().y()));
    e->accept();
}
