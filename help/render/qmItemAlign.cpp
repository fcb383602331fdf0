/*
 * Changes only the renderer's state: it draws nothing and reports no line height.
 */
#include "help/render/qmItemAlign.h"

#include "help/render/qmRenderer.h"

qmItemAlign::qmItemAlign(int alignment) : mAlignment(alignment) {}

bool qmItemAlign::BreaksLine() {
    return true;
}

void qmItemAlign::Render(qmGraphics&, qmRenderer& r) {
    r.mAlignment = mAlignment;
    mDone = true;
}

int qmItemAlign::LineHeight() {
    return 0;
}
