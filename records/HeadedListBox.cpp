/*
 * Turns a QTreeWidget into a flat table: Make builds it, AddRow fills it and SelectedRow reads it
 * back, with no state kept between calls.
 */
#include "records/HeadedListBox.h"

#include <QHeaderView>
#include <QTreeWidget>

QTreeWidget* HeadedListBox::Make(QWidget* parent, const QStringList& headings) {
    auto* list = new QTreeWidget(parent);
    list->setColumnCount(int(headings.size()));
    list->setHeaderLabels(headings);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->header()->setSectionsClickable(true);
    return list;
}

// A null list counts as no selection. Make sets single selection, so the first selected item is
// the only one.
QTreeWidgetItem* HeadedListBox::SelectedRow(const QTreeWidget* list) {
    const auto rows = list ? list->selectedItems() : QList<QTreeWidgetItem*>();
    return rows.isEmpty() ? nullptr : rows.first();
}

QTreeWidgetItem* HeadedListBox::AddRow(QTreeWidget* list, const QStringList& cells) {
    // Constructing the item with the list as parent appends it and gives the list ownership.
    auto* row = new QTreeWidgetItem(list, cells);
    return row;
}
