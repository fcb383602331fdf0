#pragma once
#include <QImage>
#include <QList>
#include <QPoint>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class MenuActionAcceptor;
class QAction;
class QMenu;

// A pop-up menu built from one text, rows separated by ";" and a row "-" for a separator line.
// It reports the chosen row's text to its target before OpenFromString returns.
class DWToolbarSupportMenu {
public:
    // The target is not owned: the toolbar owns its menus and is their target.
    explicit DWToolbarSupportMenu(MenuActionAcceptor* target);

    // What a row shows besides its text: the state it stands for and the item's picture.
    struct RowLook {
        bool checkable = false;
        bool checked = false;
        bool enabled = true;
        QImage icon;
    };

    // The text is trimmed at both ends as a whole, not row by row. looks go with the rows in order;
    // rows past its end look plain. Returns after the choice has been handled or the menu dismissed.
    void OpenFromString(const QString& rows, std::vector<RowLook> looks = {});
    // The framework's report of a chosen row.
    void Action(const QString& choice);

    // The rows of the last opening, "-" for separators.
    const QStringList& Rows() const { return m_rows; }
    RowLook Look(int row) const;
    // Adds the rows to m as the built-in presenter shows them; one action per row.
    QList<QAction*> Fill(QMenu& m) const;

    // Shows the menu and gives the index of the chosen row, or -1 when it was dismissed. The built-in
    // presenter pops up a QMenu at the mouse; tests install their own. Returns the previous one.
    using Presenter = std::function<int(const DWToolbarSupportMenu& menu)>;
    static Presenter SetPresenter(Presenter presenter);

    // Where the built-in presenter opens the menu (global); unset: at the mouse.
    void SetPosition(std::optional<QPoint> at) { m_at = at; }
    std::optional<QPoint> Position() const { return m_at; }

private:
    MenuActionAcceptor* target;
    QStringList m_rows;
    std::vector<RowLook> m_looks;
    std::optional<QPoint> m_at;
};
