#pragma once
#include "DWToolBarItem.h"

// A gap of at most 8 pixels; shows an outline only while the bar is being reordered.
class DWToolBarFixedSpace : public DWToolBarItem {
public:
    explicit DWToolBarFixedSpace(int width);

    QString Caption() const override;
    // No height of its own.
    int Height() const override;
    // Bounded from above only: at most 8.
    void SetWidth(int value) override;

protected:
    QImage PreviewIcon(bool small) override;
    bool Action() override;
    void Paint(QPainter& g, int x, int y, bool pressed, int mode, bool reordering) override;
};
