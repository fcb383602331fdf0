#pragma once
#include <QWidget>

class QPainter;

// A canvas whose drawing and presses are its owner's Paint and MouseDown handlers. It never takes
// the keyboard focus, so pressing it leaves the focus in the preview.
class ColorSwatch : public QWidget {
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent = nullptr);

signals:
    void Paint(QPainter* g);
    void MouseDown();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
};
