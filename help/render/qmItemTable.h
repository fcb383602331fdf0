#pragma once
#include "help/render/qmHTMLItem.h"
#include "help/render/qmTableCell.h"

#include <vector>

// A table, a list or a quotation: a grid of cells laid out and drawn in one Render. The attribute
// texts stay as written and are read again on every layout.
class qmItemTable : public qmHTMLItem {
public:
    qmItemTable();

    std::vector<std::vector<std::shared_ptr<qmTableCell>>> mCells;
    int mRows = 1;
    int mCols = 1;
    int mRenderedHeight = 32;
    QString mBorder = QStringLiteral("1");
    QString mTableWidth = QStringLiteral("100%");
    QString mCellPadding = QStringLiteral("0");
    QString mCellSpacing = QStringLiteral("0");

    int MinWidth() override;
    int MaxWidth() override;
    bool IsLineItem() override;
    int LineHeight() override;
    void Render(qmGraphics& g, qmRenderer& r) override;
    bool BreaksLine() override;

    // A cell at a negative row or column has no place in the grid and is dropped.
    void SetCell(int row, int col, std::shared_ptr<qmTableCell> cell);
    std::shared_ptr<qmTableCell> Cell(int row, int col) const;

    // The table's width in a room, and its column widths, as the layout computes them.
    int TableWidth(int room) const;
    std::vector<int> ColumnWidths(int tableWidth) const;

private:
    // The row heights found while an enclosing table measured its row, for the drawing that
    // follows in the same layout pass at the same place.
    struct MeasuredRows {
        unsigned pass = 0;
        int left = 0, top = 0, width = 0, padding = 0;
        std::vector<int> heights;
    };
    MeasuredRows mMeasured;
};
