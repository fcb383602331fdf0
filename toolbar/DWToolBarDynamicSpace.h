#pragma once
#include "DWToolBarItem.h"

// A gap that takes what the other items leave of the bar's width, shared equally with the other
// dynamic spaces, so that the items after it are pushed to the right end.
class DWToolBarDynamicSpace : public DWToolBarItem {
public:
    DWToolBarDynamicSpace();

    QString Caption() const override;
    // The toolbar's height.
    int Height() const override;
    // Its share of the free room, computed afresh; 0 when it is not on its toolbar's list.
    int Width(int mode) override;

protected:
    QImage PreviewIcon(bool small) override;
    bool Action() override;
    void Paint(QPainter& g, int x, int y, bool pressed, int mode, bool reordering) override;
};
