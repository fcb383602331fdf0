#pragma once
#include "help/render/qmHTMLItem.h"

class qmRect;

// Content that flows over lines: each Render draws the piece that fits the current line and
// leaves the item unfinished until its last piece is drawn.
class qmItemFlow : public qmHTMLItem {
public:
    qmItemFlow() = default;
    explicit qmItemFlow(int contentWidth);

    int mContentWidth = 0;
    int mRenderWidthLeft = 0;
    // The widest line the renderer drawing this item has (0 or less in a column with no room),
    // known once it draws.
    int mWidthLimit = 0;
    bool mWidthLimitKnown = false;

    int MinWidth() override;
    int MaxWidth() override;
    int Height(int width) override;
    void Render(qmGraphics& g, qmRenderer& r) override;
    void Reset() override;

    virtual void DrawContentLine(qmGraphics& g, const qmRect& box) = 0;
    virtual void PrepareToRender(qmGraphics& g) = 0;
};
