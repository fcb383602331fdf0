#pragma once
#include <QPixmap>
#include <QWidget>

// A canvas used as a picture button: it shows one picture and reports the pointer.
class HelpPictureButton : public QWidget {
    Q_OBJECT
public:
    explicit HelpPictureButton(QWidget* parent = nullptr);
    const QPixmap& Picture() const { return m_picture; }
    void SetPicture(const QPixmap& picture);

signals:
    void MouseEnter();
    void MouseExit();
    void MouseDown(int x, int y);
    void MouseUp(int x, int y);

protected:
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    QPixmap m_picture;
};
