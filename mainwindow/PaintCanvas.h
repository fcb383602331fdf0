#pragma once
#include <QWidget>

class QPainter;

// A canvas control whose drawing is the owner's Paint handler.
class PaintCanvas : public QWidget {
    Q_OBJECT
public:
    explicit PaintCanvas(QWidget* parent = nullptr);

signals:
    void Paint(QPainter* g);

protected:
    void paintEvent(QPaintEvent* e) override;
};
