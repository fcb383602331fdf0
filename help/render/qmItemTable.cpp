#include "help/render/qmItemTable.h"

#include "help/render/qmGraphics.h"
#include "help/render/qmRenderer.h"
#include "help/render/qmTextOps.h"

#include <algorithm>
#include <cmath>
#include <optional>

qmItemTable::qmItemTable() : mCells(1, std::vector<std::shared_ptr<qmTableCell>>(1)) {}

int qmItemTable::MinWidth() {
    return 32 * mCols;
}

int qmItemTable::MaxWidth() {
    return 1000;
}

bool qmItemTable::IsLineItem() {
    return false;
}

int qmItemTable::LineHeight() {
    return mRenderedHeight;
}

bool qmItemTable::BreaksLine() {
    return true;
}

void qmItemTable::SetCell(int row, int col, std::shared_ptr<qmTableCell> cell) {
    if (row < 0 || col < 0)
        return;
    const bool grow = row >= mRows || col >= mCols;
    mRows = std::max(mRows, row + 1);
    mCols = std::max(mCols, col + 1);
    if (grow) {
        mCells.resize(mRows);
        for (auto& r : mCells)
            r.resize(mCols);
    }
    mCells[row][col] = std::move(cell);
}

std::shared_ptr<qmTableCell> qmItemTable::Cell(int row, int col) const {
    if (row < 0 || col < 0 || row >= mRows || col >= mCols)
        return nullptr;
    return mCells[row][col];
}

namespace {
// A "%" text gives that many hundredths of whole, any other its number; fractions are dropped.
int WidthFrom(const QString& text, int whole) {
    if (text.contains(u'%')) {
        QString n = text;
        n.remove(u'%');
        return int(std::trunc(qmTextOps::Val(n) / 100.0 * whole));
    }
    return qmTextOps::IntVal(text);
}
} // namespace

int qmItemTable::TableWidth(int room) const {
    return WidthFrom(mTableWidth, room);
}

std::vector<int> qmItemTable::ColumnWidths(int tableWidth) const {
    std::vector<int> widths(mCols, 0);
    // A missing first-row cell counts as one without a width.
    auto widthText = [&](int col) {
        auto c = Cell(0, col);
        return c ? c->mWidth : QStringLiteral("0");
    };
    if (widthText(0) == u"0") {
        std::fill(widths.begin(), widths.end(), tableWidth / mCols);
        return widths;
    }
    int spare = tableWidth;
    for (int c = 0; c < mCols; ++c) {
        widths[c] = std::min(WidthFrom(widthText(c), tableWidth), spare);
        spare -= widths[c];
    }
    if (spare != 0) {
        std::vector<int> automatic;
        for (int c = 0; c < mCols; ++c)
            if (widths[c] == 0)
                automatic.push_back(c);
        if (automatic.empty()) {
            widths[mCols - 1] += spare;
        } else {
            const int n = int(automatic.size());
            const int share = spare / n;
            for (int c : automatic)
                widths[c] += share;
            widths[mCols - 1] += spare - n * share;
        }
    }
    return widths;
}

namespace {
thread_local int tableMeasureDepth = 0;
thread_local int tableDrawDepth = 0;
// Counts the layout passes of outermost tables: row heights measured in an earlier pass are stale.
thread_local unsigned tableLayoutPass = 0;

// Measures on the context it wraps and draws nothing: while a row is measured, what its cells draw
// would be painted over.
class MeasureOnly : public qmMeasuringGraphics {
public:
    explicit MeasureOnly(qmGraphics& on) : m_on(on) {}
    int StringWidth(const QString& s) override { return Synced().StringWidth(s); }
    int TextHeight() override { return Synced().TextHeight(); }
    int TextAscent() override { return Synced().TextAscent(); }

private:
    qmGraphics& Synced() {
        CopyTextStateTo(m_on);
        return m_on;
    }
    qmGraphics& m_on;
};
} // namespace

void qmItemTable::Render(qmGraphics& g, qmRenderer& r) {
    const int left = r.LeftMargin(300);
    int right = r.RightMargin(300) - 10;
    const int tableWidth = TableWidth(right - left);
    right = left + tableWidth;
    const std::vector<int> widths = ColumnWidths(tableWidth);
    const QColor borderColor = qmTextOps::IntVal(mBorder) == 0 ? QColor(255, 255, 255) : QColor(102, 102, 102);
    const int padding = qmTextOps::IntVal(mCellPadding) == 0 ? 1 : qmTextOps::IntVal(mCellPadding);

    // Only the height counts while an enclosing table measures a row: what is drawn then is painted
    // over by that row's cells. Drawing a nested table there as well doubled the work with every
    // level of nesting, and a small page of nested tables took minutes.
    const bool measuring = tableMeasureDepth > 0;
    if (!measuring && tableDrawDepth == 0)
        ++tableLayoutPass;
    int y = r.mCursorY + 10;
    // Drawn where it was just measured, a nested table knows its rows' heights: measuring them again
    // would lay its cells out once more for every level it is nested in.
    const bool heightsKnown = !measuring && mMeasured.pass == tableLayoutPass && mMeasured.left == left &&
                              mMeasured.top == y && mMeasured.width == tableWidth && mMeasured.padding == padding &&
                              int(mMeasured.heights.size()) == mRows;
    std::vector<int> heights;
    std::optional<MeasureOnly> measureOn;
    if (!measuring && !heightsKnown)
        measureOn.emplace(g);
    qmGraphics& mg = measuring ? g : measureOn ? static_cast<qmGraphics&>(*measureOn) : g;
    g.ForeColor = borderColor;
    if (!measuring)
        g.DrawLine(left, y, right, y);
    const int top = y;
    for (int row = 0; row < mRows; ++row) {
        int rowHeight = 12;
        if (heightsKnown) {
            rowHeight = mMeasured.heights[row];
        } else {
            int x = left;
            ++tableMeasureDepth;
            for (int c = 0; c < mCols; x += widths[c], ++c) {
                if (auto& cell = mCells[row][c]) {
                    cell->mCellPadding = padding;
                    rowHeight = std::max(rowHeight, cell->Render(mg, r, x, y, widths[c]));
                }
            }
            --tableMeasureDepth;
        }
        heights.push_back(rowHeight);
        if (measuring) {
            y += rowHeight;
            continue;
        }
        int x = left;
        for (int c = 0; c < mCols; x += widths[c], ++c) {
            if (auto& cell = mCells[row][c]) {
                g.ForeColor = cell->mBGColor;
                g.FillRect(x, y + 1, widths[c], rowHeight - 1);
            }
        }
        x = left;
        ++tableDrawDepth;
        for (int c = 0; c < mCols; x += widths[c], ++c) {
            if (auto& cell = mCells[row][c]) {
                cell->mCellPadding = padding;
                cell->Render(g, r, x, y, widths[c]);
            }
        }
        --tableDrawDepth;
        g.ForeColor = borderColor;
        x = left;
        for (int c = 0; c < mCols; x += widths[c], ++c)
            g.DrawLine(x, y, x, y + rowHeight);
        g.DrawLine(right, y, right, y + rowHeight);
        y += rowHeight;
        g.DrawLine(left, y, right, y);
    }
    if (measuring)
        mMeasured = {tableLayoutPass, left, top, tableWidth, padding, std::move(heights)};
    mRenderedHeight = y - r.mCursorY + 10;
    r.mCursorY = y + 10;
    r.mCursorX = r.LeftMargin(0);
    mDone = true;
}
