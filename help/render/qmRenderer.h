#pragma once
#include "help/render/qmHTMLItem.h"
#include "help/render/qmRect.h"

#include <functional>
#include <memory>
#include <vector>

// The line layout engine: breaks an item list into lines, aligns them, narrows them beside
// floating pictures and lets each item draw itself. One engine serves one layout pass.
class qmRenderer {
public:
    explicit qmRenderer(int pageWidth);
    virtual ~qmRenderer() = default;

    int mCursorX = 0;
    int mCursorY = 0;
    std::vector<qmRect> mLeftRects;
    int mPageWidth = 0;
    std::vector<qmRect> mRightRects;
    int mLineHeight = 0;
    int mAlignPadding = 5;
    bool mDebug = false;
    int mAlignment = 0;
    int mPageLeft = 0;
    int mPageTop = 0;
    // Asked once per line; true ends the layout early. Passed on to nested engines.
    std::function<bool()> mCancelCheck;

    int LeftMargin(int height) const;
    int RightMargin(int height) const;
    int Bottom() const;
    void Render(qmGraphics& g, const qmItemList& items);
    void SetOrigin(int x, int y);
    void NoteItemRendered(qmHTMLItem& item, const qmRect& area);
    // The engine for a nested area such as a table cell; never null.
    std::unique_ptr<qmRenderer> Substate(int width);

protected:
    // Hooks; the base does nothing and answers no engine.
    virtual void ItemRendered(qmHTMLItem& item, const qmRect& area);
    virtual std::unique_ptr<qmRenderer> GetSubstate(int width);
};
