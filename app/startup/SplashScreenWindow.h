#pragma once
#include "framework/BackdropWindow.h"

class QTimer;

// The splash shown while the program starts: a plain box over the picture ArdvelsSplash6, closed
// by its timer 2000 ms after the timer is switched on.
class SplashScreenWindow : public fw::BackdropWindow {
    Q_OBJECT
public:
    SplashScreenWindow();

    // The splash that is open, else a new one.
    static SplashScreenWindow* Shared();

    static constexpr int kPeriodMs = 2000;

public slots:
    void Timer1_Action();
};
