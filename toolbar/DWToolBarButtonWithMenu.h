#pragma once
#include "DWToolBarButton.h"

#include <QStringList>

// A button that pops up a menu of rows when clicked. The chosen row is read back through Caption
// ("<caption> : <row>") when the toolbar reports the click; the bar itself keeps showing the caption.
class DWToolBarButtonWithMenu : public DWToolBarButton {
public:
    using DWToolBarButton::DWToolBarButton;

    // Caption, " : " and the row last chosen; the bare caption when none.
    QString Caption() const override;
    // Records the chosen row; nothing else.
    void MenuAction(const QString& choice) override;

    void DeleteAllRows();
    // Rows must not contain ";", which separates them in the menu.
    void AddRow(const QString& text);
    void AddSeparator();

    const QStringList& Rows() const { return MenuItems; }
    // The row last chosen; empty after a dismissed menu.
    const QString& ChosenRow() const { return Choice; }

protected:
    // Raised at every click before the menu opens; the rows may be rebuilt here.
    virtual void MenuOpen();
    bool Action() override;

    QStringList MenuItems;
    QString Choice;
};
