/*
 * Turns a tree widget into a flat table in which each row is a top-level item, addressed by its
 * index. Selection changes and double clicks of the widget are passed on as Change and
 * DoubleClick. An index holds only until the rows are cleared, so callers ask ListIndex anew each
 * time.
 */
#include "users/CellListBox.h"

#include <QHeaderView>

CellListBox::CellListBox(int columns, QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(columns);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(false);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    // Fires for a selection made by code and for a cleared one too, so receivers must expect
    // ListIndex to be below 0.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CellListBox::Change);
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this] { emit DoubleClick(); });
}

void CellListBox::SetHeading(const QString& tabJoined) {
    setHeaderLabels(tabJoined.split(QLatin1Char('\t')));
}

// With two columns, "150, x, 80" sets column 0 to 150, leaves column 1 as it was because "x" is no
// number, and ignores the 80.
void CellListBox::SetColumnWidths(const QString& widths) {
    const QStringList parts = widths.split(QLatin1Char(','));
    for (int i = 0; i < parts.size() && i < columnCount(); ++i) {
        bool ok = false;
        const int w = parts.at(i).trimmed().toInt(&ok);
        if (ok)
            setColumnWidth(i, w);
    }
}

void CellListBox::SetColumnsResizable(bool resizable) {
    header()->setSectionResizeMode(resizable ? QHeaderView::Interactive : QHeaderView::Fixed);
}

int CellListBox::ListIndex() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void CellListBox::SetListIndex(int row) {
    // A row out of range means no selection, so the -1 from ListIndex can be passed back in.
    if (row < 0 || row >= ListCount()) {
        clearSelection();
        setCurrentItem(nullptr);
        return;
    }
    setCurrentItem(topLevelItem(row));
    topLevelItem(row)->setSelected(true);
}

// The parent given to the item appends it and makes the widget its owner. Surplus cells are
// dropped and missing ones stay empty.
void CellListBox::AddRow(const QStringList& cells) {
    auto* item = new QTreeWidgetItem(this);
    for (int i = 0; i < cells.size() && i < columnCount(); ++i)
        item->setText(i, cells.at(i));
}

// An unknown row, -1 included, gives an empty text.
QString CellListBox::Cell(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}
