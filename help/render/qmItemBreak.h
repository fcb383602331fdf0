#pragma once
#include "help/render/qmHTMLItem.h"

// Ends a line and adds mBreakSize pixels of vertical space below it.
class qmItemBreak : public qmHTMLItem {
public:
    qmItemBreak();
    explicit qmItemBreak(int size);

    int mBreakSize = 12;

    int MinWidth() override;
    int MaxWidth() override;
    int LineHeight() override;
    void Render(qmGraphics& g, qmRenderer& r) override;
    bool BreaksLine() override;
};
