#pragma once
#include "help/render/qmHTMLItem.h"

// Switches the alignment of the lines that follow: 0 left, 1 centre, 2 right.
class qmItemAlign : public qmHTMLItem {
public:
    explicit qmItemAlign(int alignment);

    int mAlignment = 0;

    bool BreaksLine() override;
    void Render(qmGraphics& g, qmRenderer& r) override;
    int LineHeight() override;
};
