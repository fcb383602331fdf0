/*
 * Links the layout engine to the canvas's record of drawn areas.
 */
#include "help/render/qmCanvRenderer.h"

#include "help/render/qmCanvas.h"

qmCanvRenderer::qmCanvRenderer(qmCanvas* owner) : qmRenderer(owner->width()), mOwner(owner) {}

void qmCanvRenderer::ItemRendered(qmHTMLItem& item, const qmRect& area) {
    mOwner->ItemRendered(item, area);
}

std::unique_ptr<qmRenderer> qmCanvRenderer::GetSubstate(int width) {
    auto sub = std::make_unique<qmCanvRenderer>(mOwner);
    // The constructor took the canvas's width; a cell needs its own.
    sub->mPageWidth = width;
    return sub;
}
