/*
 * Works purely by moving the renderer's cursor, down and back to the left margin.
 */
#include "help/render/qmItemBreak.h"

#include "help/render/qmRenderer.h"

qmItemBreak::qmItemBreak() : mBreakSize(12) {}

qmItemBreak::qmItemBreak(int size) : mBreakSize(size) {}

int qmItemBreak::MinWidth() {
    return 0;
}

int qmItemBreak::MaxWidth() {
    return 16;
}

int qmItemBreak::LineHeight() {
    return mBreakSize;
}

void qmItemBreak::Render(qmGraphics&, qmRenderer& r) {
    // With the default size, a cursor at 100 moves to 112.
    r.mCursorY += mBreakSize;
    r.mCursorX = r.LeftMargin(0);
    mDone = true;
}

bool qmItemBreak::BreaksLine() {
    return true;
}
