#pragma once
#include <QStringList>
#include <functional>

class MenuActionAcceptor;

// A pop-up menu built from one text, rows separated by ";" and a row "-" for a separator line.
// It reports the chosen row's text to its target before OpenFromString returns.
class DWToolbarSupportMenu {
public:
    // The target is not owned: the toolbar owns its menus and is their target.
    explicit DWToolbarSupportMenu(MenuActionAcceptor* target);

    // The text is trimmed at both ends as a whole, not row by row. Returns after the choice has been
    // handled or the menu dismissed.
    void OpenFromString(const QString& rows);
    // The framework's report of a chosen row.
    void Action(const QString& choice);

    // The rows of the last opening, "-" for separators.
    const QStringList& Rows() const { return m_rows; }

    // Shows the menu and gives the index of the chosen row, or -1 when it was dismissed. The built-in
    // presenter pops up a QMenu at the mouse; tests install their own. Returns the previous one.
    using Presenter = std::function<int(const DWToolbarSupportMenu& menu)>;
    static Presenter SetPresenter(Presenter presenter);

private:
    MenuActionAcceptor* target;
    QStringList m_rows;
};
