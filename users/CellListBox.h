#pragma once
#include <QStringList>
#include <QTreeWidget>

// A list box of several columns under a heading row, its rows and cells addressed by number. It
// never sorts: rows stay in the order they were added.
class CellListBox : public QTreeWidget {
    Q_OBJECT
public:
    explicit CellListBox(int columns, QWidget* parent = nullptr);

    // The headings joined by tab characters.
    void SetHeading(const QString& tabJoined);
    // Widths as one text, "100, 100, 80,80,80".
    void SetColumnWidths(const QString& widths);
    void SetColumnsResizable(bool resizable);

    int ListCount() const { return topLevelItemCount(); }
    // Below 0 when no row is selected.
    int ListIndex() const;
    void SetListIndex(int row);
    void AddRow(const QStringList& cells);
    QString Cell(int row, int column) const;
    void DeleteAllRows() { clear(); }

signals:
    void Change();
    void DoubleClick();
};
