/*
 * Hands each repaint to listeners of Paint, with a painter valid only during that signal.
 */
#include "mainwindow/PaintCanvas.h"

#include <QPainter>

PaintCanvas::PaintCanvas(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(false);
}

void PaintCanvas::paintEvent(QPaintEvent*) {
    QPainter g(this);
    emit Paint(&g);
}
