/*
 * Turns one text into a pop-up menu and reports the chosen row to the target. OpenFromString
 * stores the rows and looks first, because the presenter reads them back through Rows, Look and
 * Fill. The presenter answers with an index into the rows, and OpenFromString maps that index back
 * to the row's text.
 */
#include "DWToolbarSupportMenu.h"
#include "MenuActionAcceptor.h"

#include "framework/Text.h"

#include <QAction>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QPixmap>

namespace {

int popUp(const DWToolbarSupportMenu& menu) {
    if (menu.Rows().isEmpty())
        return -1;
    QMenu m;
    // Fill gives separators an action too, so an action's index is its row: in "a;-;b", choosing b
    // gives 2. A dismissed menu makes exec return null, which is not in the list and gives -1.
    const QList<QAction*> actions = menu.Fill(m);
    return actions.indexOf(m.exec(menu.Position().value_or(QCursor::pos())));
}

DWToolbarSupportMenu::Presenter& presenter() {
    static DWToolbarSupportMenu::Presenter p;
    return p;
}

} // namespace

DWToolbarSupportMenu::DWToolbarSupportMenu(MenuActionAcceptor* t) : target(t) {}

void DWToolbarSupportMenu::OpenFromString(const QString& rows, std::vector<RowLook> looks) {
    m_looks = std::move(looks);
    const QString text = fw::Trim(rows);
    // An empty text (the chevron with nothing hidden) gives an empty menu, which is not shown.
    m_rows = text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
    const int chosen = presenter() ? presenter()(*this) : popUp(*this);
    // The index may come from an installed presenter, so it is checked against the rows; a
    // separator never counts as a choice.
    if (chosen >= 0 && chosen < m_rows.size() && m_rows.at(chosen) != QLatin1String("-"))
        Action(m_rows.at(chosen));
}

DWToolbarSupportMenu::RowLook DWToolbarSupportMenu::Look(int row) const {
    // Callers may pass fewer looks than rows; a missing one reads as enabled, not checkable and
    // without icon.
    return row >= 0 && row < static_cast<int>(m_looks.size()) ? m_looks[static_cast<size_t>(row)] : RowLook();
}

QList<QAction*> DWToolbarSupportMenu::Fill(QMenu& m) const {
    QList<QAction*> actions;
    for (int i = 0; i < m_rows.size(); ++i) {
        const QString& row = m_rows.at(i);
        if (row == QLatin1String("-")) {
            actions.append(m.addSeparator());
            continue;
        }
        // Doubled, a "&" in a caption shows as itself rather than marking a shortcut letter.
        QAction* a = m.addAction(QString(row).replace(QLatin1Char('&'), QLatin1String("&&")));
        const RowLook look = Look(i);
        a->setCheckable(look.checkable);
        a->setChecked(look.checked);
        a->setEnabled(look.enabled);
        if (!look.icon.isNull())
            a->setIcon(QIcon(QPixmap::fromImage(look.icon)));
        actions.append(a);
    }
    return actions;
}

void DWToolbarSupportMenu::Action(const QString& choice) {
    if (target)
        target->MenuAction(choice, this);
}

DWToolbarSupportMenu::Presenter DWToolbarSupportMenu::SetPresenter(Presenter p) {
    Presenter previous = std::move(presenter());
    presenter() = std::move(p);
    return previous;
}
