#pragma once
#include "framework/Window.h"

#include <QPixmap>

namespace fw {

// A window drawn over a backdrop picture of the program, stretched to the window's content area.
// The picture's resources must be initialised by whoever names it.
class BackdropWindow : public Window {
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

} // namespace fw
