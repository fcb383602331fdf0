/*
 * Shows rows of text in columns and sorts them when told to. AddRow makes ScheduleRow items, whose
 * comparison asks the list for the sorted column and the task column. A heading press is only
 * passed on as HeaderPressed; sorting happens when the owner calls SortByColumn.
 */
#include "schedule/ScheduleListBox.h"

#include "framework/ReferenceOrder.h"

#include <QHeaderView>

namespace {

// A row whose task cell sorts by name and then by the reference after the last "-".
class ScheduleRow : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const auto* list = static_cast<const ScheduleListBox*>(treeWidget());
        const int column = list ? list->sortColumn() : 0;
        if (!list || column != list->TaskColumn())
            return QTreeWidgetItem::operator<(other);
        const QString a = text(column), b = other.text(column);
        // The last hyphen divides the cell, since a name may hold hyphens itself: Sub-Task-1.2
        // gives Sub-Task and 1.2. Without a hyphen the index is -1, and the whole text serves as
        // both name and reference.
        const qsizetype da = a.lastIndexOf(QLatin1Char('-')), db = b.lastIndexOf(QLatin1Char('-'));
        const int names = QStringView(a).left(da).compare(QStringView(b).left(db));
        if (names != 0)
            return names < 0;
        return fw::ReferenceLess(a.mid(da + 1), b.mid(db + 1));
    }
};

} // namespace

ScheduleListBox::ScheduleListBox(int columns, const QList<int>& widths, QWidget* parent) : QTreeWidget(parent) {
    setColumnCount(columns);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    header()->setStretchLastSection(false);
    // The header emits sectionClicked only while its sections are clickable.
    header()->setSectionsClickable(true);
    for (int i = 0; i < widths.size() && i < columns; ++i)
        setColumnWidth(i, widths.at(i));
    connect(this, &QTreeWidget::itemSelectionChanged, this, &ScheduleListBox::Change);
    connect(header(), &QHeaderView::sectionClicked, this, &ScheduleListBox::HeaderPressed);
}

void ScheduleListBox::SetHeading(int column, const QString& text) {
    headerItem()->setText(column, text);
}

int ScheduleListBox::ListIndex() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void ScheduleListBox::SetListIndex(int row) {
    if (QTreeWidgetItem* item = topLevelItem(row))
        setCurrentItem(item);
    else
        clearSelection();
}

void ScheduleListBox::AddRow(const QStringList& cells) {
    // Constructing the item with the list as parent appends it and gives the list ownership.
    auto* item = new ScheduleRow(this);
    for (int i = 0; i < cells.size(); ++i)
        item->setText(i, cells.at(i));
}

QString ScheduleListBox::Cell(int row, int column) const {
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

void ScheduleListBox::DeleteAllRows() {
    clear();
}

void ScheduleListBox::SortByColumn(int column) {
    // The order is worked out before m_sortColumn changes, since it depends on the column sorted
    // last. Presses on one column give ascending, descending, ascending; another column starts
    // ascending.
    m_order = (column == m_sortColumn && m_order == Qt::AscendingOrder) ? Qt::DescendingOrder : Qt::AscendingOrder;
    m_sortColumn = column;
    // The indicator is set before sortItems because sortColumn() reads it from the header, and
    // ScheduleRow compares by that column.
    header()->setSortIndicatorShown(true);
    header()->setSortIndicator(column, m_order);
    sortItems(column, m_order);
}
