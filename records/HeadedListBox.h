#pragma once
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

// The list boxes of the record windows: one row per record, a heading row, single selection.
class HeadedListBox {
public:
    static QTreeWidget* Make(QWidget* parent, const QStringList& headings);
    // The selected row, or null.
    static QTreeWidgetItem* SelectedRow(const QTreeWidget* list);
    // Appends a row with its cells in order.
    static QTreeWidgetItem* AddRow(QTreeWidget* list, const QStringList& cells);
};
