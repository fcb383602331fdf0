#include "DWToolbarSupportMenu.h"
#include "MenuActionAcceptor.h"

#include "framework/Text.h"

#include <QCursor>
#include <QMenu>

namespace {

int popUp(const DWToolbarSupportMenu& menu) {
    if (menu.Rows().isEmpty())
        return -1;
    QMenu m;
    QList<QAction*> actions;
    for (const QString& row : menu.Rows())
        // Doubled, a "&" in a caption shows as itself rather than marking a shortcut letter.
        actions.append(row == QLatin1String("-")
                           ? m.addSeparator()
                           : m.addAction(QString(row).replace(QLatin1Char('&'), QLatin1String("&&"))));
    return actions.indexOf(m.exec(QCursor::pos()));
}

DWToolbarSupportMenu::Presenter& presenter() {
    static DWToolbarSupportMenu::Presenter p;
    return p;
}

} // namespace

DWToolbarSupportMenu::DWToolbarSupportMenu(MenuActionAcceptor* t) : target(t) {}

void DWToolbarSupportMenu::OpenFromString(const QString& rows) {
    const QString text = fw::Trim(rows);
    // An empty text (the chevron with nothing hidden) gives an empty menu, which is not shown.
    m_rows = text.isEmpty() ? QStringList() : text.split(QLatin1Char(';'));
    const int chosen = presenter() ? presenter()(*this) : popUp(*this);
    if (chosen >= 0 && chosen < m_rows.size() && m_rows.at(chosen) != QLatin1String("-"))
        Action(m_rows.at(chosen));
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
