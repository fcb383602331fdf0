#pragma once
#include "DWToolBarItem.h"

// A 9-pixel slot with a dotted vertical line, drawn in every mode and state.
class DWToolBarSeparator : public DWToolBarItem {
public:
    DWToolBarSeparator();

    QString Caption() const override;
    // The toolbar's height.
    int Height() const override;
    int Width(int mode) override;

protected:
    QImage PreviewIcon(bool small) override;
    bool Action() override;
    void Paint(QPainter& g, int x, int y, bool pressed, int mode, bool reordering) override;
};
