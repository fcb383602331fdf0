#pragma once
#include <QStringList>
#include <QTreeWidget>

// A list box of several columns under a heading row. Rows keep the order they were added in until
// a heading is pressed; then the list sorts by that column, as a list box does by default.
class ScheduleListBox : public QTreeWidget {
    Q_OBJECT
public:
    ScheduleListBox(int columns, const QList<int>& widths, QWidget* parent = nullptr);

    void SetHeading(int column, const QString& text);
    int ListCount() const { return topLevelItemCount(); }
    // -1 when no row is selected.
    int ListIndex() const;
    void SetListIndex(int row);
    void AddRow(const QStringList& cells);
    QString Cell(int row, int column) const;
    void DeleteAllRows();
    // Sorts by the column, turning the order round on a repeated press of the same column.
    void SortByColumn(int column);
    // The column holds "name-reference" cells: sorted by the name, then by the reference's numbers
    // (Cash-1.2 before Cash-1.10).
    void SetTaskColumn(int column) { m_taskColumn = column; }
    int TaskColumn() const { return m_taskColumn; }

signals:
    void Change();
    // A press on a heading; the owner decides whether the list sorts.
    void HeaderPressed(int column);

private:
    int m_sortColumn = -1;
    int m_taskColumn = -1;
    Qt::SortOrder m_order = Qt::AscendingOrder;
};
