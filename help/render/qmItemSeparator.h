#pragma once
#include "help/render/qmItemBreak.h"

// A horizontal rule: an engraved line two pixels high across the room of its line.
class qmItemSeparator : public qmItemBreak {
public:
    qmItemSeparator();

    int MinWidth() override;
    void Render(qmGraphics& g, qmRenderer& r) override;
};
