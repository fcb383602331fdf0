#pragma once
#include <QAbstractButton>

// The small capsule at the right end of a window's top edge that stands in for a title-bar toolbar
// button. It is a child of the window, not of the toolbar, so it stays while the toolbar is hidden.
class TitleBarToolbarButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TitleBarToolbarButton(QWidget* window);

    QSize sizeHint() const override { return QSize(20, 6); }

protected:
    void paintEvent(QPaintEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void keepInCorner();
};
