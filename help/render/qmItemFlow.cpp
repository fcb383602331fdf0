#include "help/render/qmItemFlow.h"

#include "help/render/qmRect.h"
#include "help/render/qmRenderer.h"

#include <algorithm>
#include <cmath>

qmItemFlow::qmItemFlow(int contentWidth) : mContentWidth(contentWidth) {}

int qmItemFlow::MinWidth() {
    return std::min(mRenderWidthLeft, 32);
}

int qmItemFlow::MaxWidth() {
    return mRenderWidthLeft;
}

int qmItemFlow::Height(int width) {
    if (width <= 0)
        return 0;
    return int(LineHeight() * std::ceil(double(mContentWidth) / double(width)));
}

void qmItemFlow::Reset() {
    qmHTMLItem::Reset();
    mRenderWidthLeft = mContentWidth;
}

void qmItemFlow::Render(qmGraphics& g, qmRenderer& r) {
    mWidthLimit = r.mPageWidth;
    mWidthLimitKnown = true;
    PrepareToRender(g);
    qmRect box;
    box.height = r.mLineHeight;
    const int leftEdge = r.LeftMargin(r.mLineHeight);
    if (r.mCursorX < leftEdge)
        r.mCursorX = leftEdge;
    box.left = r.mCursorX;
    box.top = r.mCursorY;
    box.width = r.RightMargin(r.mLineHeight) - box.left;
    // Nothing left to draw also finishes the item, else a line with no room would carry it for ever.
    if (mRenderWidthLeft <= box.width || mRenderWidthLeft <= 0) {
        const int drawnWidth = std::max(mRenderWidthLeft, 0);
        box.width = mRenderWidthLeft + 2;
        DrawContentLine(g, box);
        // The next item starts at the text's own end: the two pixels of slack in the box would
        // stand between a word and the punctuation after it.
        r.mCursorX = box.left + drawnWidth;
        mDone = true;
    } else {
        DrawContentLine(g, box);
        r.mCursorY = box.Bottom();
        r.mCursorX = r.LeftMargin(r.mLineHeight);
        mDone = false;
    }
    r.NoteItemRendered(*this, box);
}
