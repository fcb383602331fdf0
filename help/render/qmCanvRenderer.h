#pragma once
#include "help/render/qmRenderer.h"

class qmCanvas;

// A layout engine that reports every drawn piece to its canvas; the engines it hands out for
// table cells report to the same canvas.
class qmCanvRenderer : public qmRenderer {
public:
    explicit qmCanvRenderer(qmCanvas* owner);

    qmCanvas* mOwner = nullptr;

protected:
    void ItemRendered(qmHTMLItem& item, const qmRect& area) override;
    std::unique_ptr<qmRenderer> GetSubstate(int width) override;
};
