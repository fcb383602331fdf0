#pragma once
#include <QStringList>
#include <QTreeWidget>
#include <functional>

// A list box of several columns with a heading row, its rows and cells addressed by number. A
// click on a heading asks the owner first; unless the owner answers true, the list sorts its rows
// by that column (the other way round on a second click).
class ColumnListBox : public QTreeWidget {
    Q_OBJECT
public:
    ColumnListBox(const QStringList& headings, const QList<int>& widths, QWidget* parent = nullptr);

    int ListCount() const { return topLevelItemCount(); }
    // Below 0 when no row is selected.
    int ListIndex() const;
    void SetListIndex(int row);
    void AddRow(const QString& firstCell);
    void SetCell(int row, int column, const QString& text);
    QString Cell(int row, int column) const;
    void DeleteAllRows() { clear(); }

    using HeaderHandler = std::function<bool(int column)>;
    void SetHeaderPressedHandler(HeaderHandler handler) { m_headerPressed = std::move(handler); }
    void PressHeader(int column);

signals:
    // Also for a double-click on the list's empty area.
    void DoubleClick();
    // Return or Enter on a selected row.
    void ReturnPressed();

protected:
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    HeaderHandler m_headerPressed;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};
