#pragma once
#include <QWidget>

// The filler in the corner above the day view's scroll bar: it continues the look of the day
// header and of the all-day strip's bottom edge. It only paints; clicks reach nobody.
class littleTopRightStubCanvas : public QWidget {
    Q_OBJECT
public:
    explicit littleTopRightStubCanvas(QWidget* parent = nullptr);
    void PaintCanvas(QPainter& g);

protected:
    void paintEvent(QPaintEvent* e) override;
};
