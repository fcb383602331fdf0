/*
 * Builds the frameless splash and gives it a stopped timer whose timeout closes it. Ardvels::Open
 * finds that timer by its object name, so the two names must match.
 */
#include "app/startup/SplashScreenWindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

// Outside any namespace, as the resource initialiser requires.
static void initStartupPictures() {
    Q_INIT_RESOURCE(startup_pictures);
}

SplashScreenWindow::SplashScreenWindow() : BackdropWindow(Qt::Window | Qt::FramelessWindowHint) {
    initStartupPictures();
    setWindowTitle(QStringLiteral("Untitled"));
    SetBackdrop(QStringLiteral("ArdvelsSplash6"));
    setFixedSize(351, 227);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // Centring needs the fixed size set above: in a 1920 by 1040 area at 0, 0 the window lands
        // at 784, 406.
        move(s.x() + (s.width() - width()) / 2, s.y() + (s.height() - height()) / 2);
    }
    // Off until whoever shows the splash switches it on.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->setInterval(kPeriodMs);
    connect(timer, &QTimer::timeout, this, &SplashScreenWindow::Timer1_Action);
}

SplashScreenWindow* SplashScreenWindow::Shared() {
    return fw::Window::Shared<SplashScreenWindow>();
}

void SplashScreenWindow::Timer1_Action() {
    Shared()->close();
}
