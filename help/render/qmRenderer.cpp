/*
 * Lays items out line by line in two passes. The first measures from item i until no more fit and
 * finds the last item and the used width; the second shifts the cursor for alignment and draws.
 * Items and engine share the cursor and the rectangles at both sides, from which the margins are
 * worked out anew for each item, as one drawn during measuring may narrow the line. SetOrigin has
 * to come before Render, which starts from the cursor it finds.
 */
#include "help/render/qmRenderer.h"

#include <algorithm>

qmRenderer::qmRenderer(int pageWidth) : mPageWidth(pageWidth), mAlignPadding(5) {}

namespace {
// Edges that only touch do not meet. With height 0, a rectangle starting exactly at y does not
// count either.
bool MeetsBand(const qmRect& r, int y, int height) {
    return r.top < y + height && y < r.Bottom();
}
} // namespace

// Finds the left end of the free space for a line of this height at mCursorY. With left alignment,
// page left 0 and padding 5 it is 5, or 105 beside a rectangle that ends at 100.
int qmRenderer::LeftMargin(int height) const {
    const int pad = mAlignment == 0 ? mAlignPadding : 0;
    int x = mPageLeft + pad;
    for (auto it = mLeftRects.rbegin(); it != mLeftRects.rend(); ++it)
        if (MeetsBand(*it, mCursorY, height) && x < it->Right() + pad)
            x = it->Right() + pad;
    return x;
}

int qmRenderer::RightMargin(int height) const {
    const int pad = mAlignment == 2 ? mAlignPadding : 0;
    int x = mPageLeft + mPageWidth - pad;
    for (auto it = mRightRects.rbegin(); it != mRightRects.rend(); ++it)
        if (MeetsBand(*it, mCursorY, height) && it->left - pad < x)
            x = it->left - pad;
    return x;
}

// Takes in the side rectangles, so that an area is high enough for a picture that reaches below
// its text.
int qmRenderer::Bottom() const {
    int b = mCursorY;
    for (const qmRect& r : mLeftRects)
        b = std::max(b, r.Bottom());
    for (const qmRect& r : mRightRects)
        b = std::max(b, r.Bottom());
    return b + mAlignPadding;
}

void qmRenderer::SetOrigin(int x, int y) {
    mPageLeft = x;
    mPageTop = y;
    mCursorX = x;
    mCursorY = y + mAlignPadding;
}

void qmRenderer::NoteItemRendered(qmHTMLItem& item, const qmRect& area) {
    ItemRendered(item, area);
}

void qmRenderer::ItemRendered(qmHTMLItem&, const qmRect&) {}

std::unique_ptr<qmRenderer> qmRenderer::GetSubstate(int) {
    return nullptr;
}

std::unique_ptr<qmRenderer> qmRenderer::Substate(int width) {
    std::unique_ptr<qmRenderer> sub = GetSubstate(width);
    if (!sub)
        sub = std::make_unique<qmRenderer>(width);
    sub->mCancelCheck = mCancelCheck;
    return sub;
}

void qmRenderer::Render(qmGraphics& g, const qmItemList& items) {
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        (*it)->Reset();
    mLeftRects.clear();
    mRightRects.clear();

    const int last = int(items.size()) - 1;
    int i = 0;
    while (i <= last) {
        int lineH = items[i]->IsLineItem() ? items[i]->LineHeight() : 0;
        int summed = 0;
        int used = 0;
        int room = 0;
        int lineLast = last;
        // The source's blank between two runs goes between them on a line, never before the first.
        bool lineHasContent = false;
        // Runs without white space between them ("word" and "," after it) end a line only together:
        // the first of the runs the item is joined to, and the line as it was before it.
        int joinedFrom = i, usedBeforeJoined = 0, lineHBeforeJoined = lineH;
        for (int j = i; j <= last; ++j) {
            qmHTMLItem& item = *items[j];
            // Measured again for each item, since lineH may have grown and so meet further
            // rectangles.
            room = RightMargin(lineH) - LeftMargin(lineH);
            const int gap = lineHasContent && item.IsLineItem() ? item.SpaceBefore(g) : 0;
            const bool joined = j > i && item.JoinsPrevious();
            if (!joined) {
                joinedFrom = j;
                usedBeforeJoined = used;
                lineHBeforeJoined = lineH;
            }
            if (item.BreaksLine() || room < summed + gap + item.MinWidth()) {
                // The first item is taken even if it is too wide or breaks the line; otherwise the
                // line would be empty and the loop would not advance.
                lineLast = j > i ? j - 1 : i;
                // If "word" fits but the "," joined to it does not, the line ends before "word",
                // with the width and height it had there. A group that starts the line has nothing
                // before it and is split.
                if (joined && joinedFrom > i) {
                    lineLast = joinedFrom - 1;
                    used = usedBeforeJoined;
                    lineH = lineHBeforeJoined;
                }
                break;
            }
            if (item.IsLineItem()) {
                lineHasContent = true;
                lineH = std::max(lineH, item.LineHeight());
                const int maxW = item.MaxWidth();
                // The item fits only in part and closes the line. With room 200, summed 150, gap 4
                // and a full width of 80, it gets 46. Left alignment needs no used width, as
                // nothing is shifted.
                if (room < summed + gap + maxW) {
                    if (mAlignment != 0)
                        used = summed + gap + item.WidthThatFits(room - summed - gap);
                    lineLast = j;
                    break;
                }
                summed += gap + maxW;
                used = summed;
            } else if (!item.mDone) {
                item.Render(g, *this);
            }
        }

        if (mAlignment == 2)
            mCursorX += room - used - mAlignPadding;
        else if (mAlignment == 1)
            mCursorX += (room - used - mAlignPadding) / 2;

        int lineBottom = mCursorY + lineH;
        mLineHeight = lineH;
        // The gaps must follow the same rule as in measuring, or the drawn line would differ from
        // the used width.
        lineHasContent = false;
        for (int k = i; k <= lineLast; ++k) {
            qmHTMLItem& item = *items[k];
            if (item.mDone)
                continue;
            if (item.IsLineItem()) {
                if (lineHasContent)
                    mCursorX += item.SpaceBefore(g);
                lineHasContent = true;
            }
            item.Render(g, *this);
            lineBottom = std::max(lineBottom, mCursorY);
        }

        // An item drawn only in part starts the next line, so the loop ends only if each item is
        // marked done at some point.
        i = items[lineLast]->mDone ? lineLast + 1 : lineLast;
        mCursorY = lineBottom;
        // LeftMargin reads mCursorY, so the cursor has to move down first.
        mCursorX = LeftMargin(0);
        if (mCancelCheck && mCancelCheck())
            return;
    }
}
