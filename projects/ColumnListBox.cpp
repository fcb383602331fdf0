/*
 * Wraps a tree widget as a flat, single-selection table addressed by row and column numbers.
 * Heading clicks go to PressHeader, which lets the owner's handler take them before sorting.
 * Sorting happens once per click, so rows added later are appended at the end, and a row number
 * held across a sort may name another row.
 */
#include "projects/ColumnListBox.h"

#include <QHeaderView>
#include <QKeyEvent>

ColumnListBox::ColumnListBox(const QStringList& headings, const QList<int>& widths, QWidget* parent)
    : QTreeWidget(parent) {
    setColumnCount(int(headings.size()));
    setHeaderLabels(headings);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(i, widths.at(i));
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(true);
    connect(header(), &QHeaderView::sectionClicked, this, &ColumnListBox::PressHeader);
}

int ColumnListBox::ListIndex() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

// Clearing first means that a number outside the list, such as -1, leaves nothing selected.
void ColumnListBox::SetListIndex(int row) {
    clearSelection();
    if (QTreeWidgetItem* item = topLevelItem(row)) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}

void ColumnListBox::AddRow(const QString& firstCell) {
    auto* item = new QTreeWidgetItem(this);
    item->setText(0, firstCell);
}

void ColumnListBox::SetCell(int row, int column, const QString& text) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, text);
}

QString ColumnListBox::Cell(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void ColumnListBox::PressHeader(int column) {
    // A click the handler takes leaves the remembered column and order as they were.
    if (m_headerPressed && m_headerPressed(column))
        return;
    // Clicking column 2 three times gives ascending, descending, ascending; moving to column 0
    // starts ascending again. Cells compare as text, so "10" comes before "9".
    m_sortOrder =
        (column == m_sortColumn && m_sortOrder == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    sortItems(column, m_sortOrder);
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, m_sortOrder);
}

void ColumnListBox::mouseDoubleClickEvent(QMouseEvent* e) {
    QTreeWidget::mouseDoubleClickEvent(e);
    emit DoubleClick();
}

void ColumnListBox::keyPressEvent(QKeyEvent* e) {
    // Without a selected row the key takes the base class's usual path. Accepting it here keeps it
    // from travelling on to the parent widget.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && ListIndex() >= 0) {
        e->accept();
        emit ReturnPressed();
        return;
    }
    QTreeWidget::keyPressEvent(e);
}
