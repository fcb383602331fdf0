/*
 * Turns paint and press events into signals; the painter is valid only while Paint is being
 * emitted.
 */
#include "reports/ColorSwatch.h"

#include <QMouseEvent>
#include <QPainter>

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void ColorSwatch::paintEvent(QPaintEvent*) {
    QPainter g(this);
    emit Paint(&g);
}

void ColorSwatch::mousePressEvent(QMouseEvent* e) {
    e->accept();
    emit MouseDown();
}
