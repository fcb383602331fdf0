#pragma once
#include "framework/Window.h"

#include <QPixmap>

// A window drawn over a backdrop picture of the program, stretched to the window's content area.
class BackdropWindow : public fw::Window {
    Q_OBJECT
public:
    explicit BackdropWindow(Qt::WindowFlags flags = Qt::Window);

    void SetBackdrop(const QString& pictureName);
    const QPixmap& Backdrop() const { return m_backdrop; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap m_backdrop;
};
