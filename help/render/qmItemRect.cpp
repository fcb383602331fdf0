/*
 * Lays out and draws a box of fixed size, whose look a subclass changes by overriding DrawContent.
 * Render takes the top from the renderer's cursor and the left from the cursor or a margin, draws,
 * then reports the rectangle to the renderer. A floating box is also added to the renderer's left
 * or right list.
 */
#include "help/render/qmItemRect.h"

#include "help/render/qmGraphics.h"
#include "help/render/qmRenderer.h"

qmItemRect::qmItemRect(int width, int height) : mWidth(width), mHeight(height) {
    mAltText = QStringLiteral("(%1x%2 item)").arg(width).arg(height);
}

int qmItemRect::MinWidth() {
    return mWidth;
}

int qmItemRect::MaxWidth() {
    return mWidth;
}

int qmItemRect::Height(int) {
    return mHeight;
}

bool qmItemRect::IsLineItem() {
    return mInline;
}

int qmItemRect::LineHeight() {
    return mHeight;
}

QString qmItemRect::Text() {
    return mAltText;
}

void qmItemRect::Render(qmGraphics& g, qmRenderer& r) {
    qmRect rect;
    rect.width = mWidth;
    rect.height = mHeight;
    rect.top = r.mCursorY;
    if (mInline) {
        rect.left = r.mCursorX;
    } else if (mAlign == 0) {
        rect.left = r.LeftMargin(mHeight);
        r.mLeftRects.push_back(rect);
    } else {
        // The margin is the box's right edge: at margin 300, a box 40 wide starts at 260.
        rect.left = r.RightMargin(mHeight) - mWidth;
        r.mRightRects.push_back(rect);
    }
    DrawContent(g, rect, r);
    r.NoteItemRendered(*this, rect);
    // A float leaves mCursorX where it was.
    if (mInline)
        r.mCursorX = rect.Right();
    mDone = true;
}

void qmItemRect::DrawContent(qmGraphics& g, const qmRect& rect, qmRenderer&) {
    const int right = rect.Right(), bottom = rect.Bottom();
    g.ForeColor = QColor(100, 100, 255);
    g.DrawRect(rect.left, rect.top, rect.width - 1, rect.height - 1);
    g.DrawLine(rect.left, rect.top, right - 1, bottom - 1);
    g.DrawLine(rect.left, bottom - 1, right - 1, rect.top);
}
