/*
 * Collects a table cell's page items and lays them out through a nested renderer, reporting the
 * height they took.
 */
#include "help/render/qmTableCell.h"

#include "help/render/qmItemText.h"
#include "help/render/qmRenderer.h"

qmTableCell::qmTableCell(const QString& text) {
    mPageItems.push_back(std::make_shared<qmItemText>(text));
}

void qmTableCell::AddPageItem(std::shared_ptr<qmHTMLItem> item) {
    if (item)
        mPageItems.push_back(std::move(item));
}

std::shared_ptr<qmHTMLItem> qmTableCell::GetLastPageItem() const {
    return mPageItems.empty() ? nullptr : mPageItems.back();
}

int qmTableCell::Render(qmGraphics& g, qmRenderer& r, int x, int y, int width) {
    // Origin, padding and alignment are set before Render, which lays out with them; subtracting y
    // turns the bottom position into a height.
    std::unique_ptr<qmRenderer> sub = r.Substate(width);
    sub->mAlignPadding = mCellPadding;
    sub->SetOrigin(x, y);
    sub->mAlignment = mAlignment;
    sub->Render(g, mPageItems);
    return sub->Bottom() - y;
}
