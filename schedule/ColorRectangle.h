#pragma once
#include <QColor>
#include <QWidget>

// A framed rectangle filled with one colour that reports presses on it.
class ColorRectangle : public QWidget {
    Q_OBJECT
public:
    explicit ColorRectangle(QWidget* parent = nullptr);
    QColor FillColor() const { return m_fill; }
    void SetFillColor(const QColor& c);

signals:
    void MouseDown(int X, int Y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    QColor m_fill = QColor(255, 255, 255);
};
