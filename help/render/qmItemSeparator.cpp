/*
 * Draws a two-tone engraved rule in the middle of a band mBreakSize high and leaves the cursor at
 * the band's bottom.
 */
#include "help/render/qmItemSeparator.h"

#include "help/render/qmGraphics.h"
#include "help/render/qmRenderer.h"

qmItemSeparator::qmItemSeparator() {
    mBreakSize = 32;
}

int qmItemSeparator::MinWidth() {
    return 32;
}

void qmItemSeparator::Render(qmGraphics& g, qmRenderer& r) {
    const int s = mBreakSize;
    r.mCursorX = r.LeftMargin(s);
    const int w = r.RightMargin(s) - r.mCursorX - 10;
    r.mCursorY += s;
    const int x = r.mCursorX;
    const int y = r.mCursorY - s / 2;
    g.ForeColor = QColor(255, 255, 255);
    g.DrawLine(x, y + 1, x + w, y + 1);
    g.DrawLine(x + w, y + 1, x + w, y);
    // Grey comes after white because it must cover the white pixels at the two shared corners.
    g.ForeColor = QColor(100, 100, 100);
    g.DrawLine(x, y, x + w, y);
    g.DrawLine(x, y, x, y + 1);
    mDone = true;
}
