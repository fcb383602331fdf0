#pragma once
#include "help/render/qmHTMLItem.h"
#include "help/render/qmItemHolder.h"

#include <QColor>

class qmGraphics;
class qmRenderer;

// One cell of a table: a holder of page items laid out in a nested engine as wide as its column.
class qmTableCell : public qmItemHolder {
public:
    qmTableCell() = default;
    explicit qmTableCell(const QString& text);

    qmItemList mPageItems;
    int mAlignment = 0;
    QString mWidth;
    int mCellPadding = 0;
    QColor mBGColor = QColor(255, 255, 255);

    void AddPageItem(std::shared_ptr<qmHTMLItem> item) override;
    std::shared_ptr<qmHTMLItem> GetLastPageItem() const override;
    // Returns the height used, padding included.
    int Render(qmGraphics& g, qmRenderer& r, int x, int y, int width);
};
