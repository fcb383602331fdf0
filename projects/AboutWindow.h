#pragma once
#include "framework/BackdropWindow.h"

// The about box: the product's name and version, the maker and where to learn more.
class AboutWindow : public fw::BackdropWindow {
    Q_OBJECT
public:
    AboutWindow();

    // The about box that is open, else a new one.
    static AboutWindow* Shared();

    // Ten lines joined by carriage returns; fixed, not localized.
    static QString AboutText();

    // Settings of the installation shown in the text.
    static QString SalesAddress();
    static QString Description();

public slots:
    void PushButton1_Action();

protected:
};
