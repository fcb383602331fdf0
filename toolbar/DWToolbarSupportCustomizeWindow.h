#pragma once
#include "framework/Window.h"

#include <QPointer>
#include <functional>

class DWToolbar;

// The sheet in which the user reorders a toolbar's items and picks its display mode. Every change
// goes to the toolbar at once; "Ok" only closes the sheet, and nothing is stored.
class DWToolbarSupportCustomizeWindow : public fw::Window {
    Q_OBJECT
public:
    explicit DWToolbarSupportCustomizeWindow(QWidget* parentWindow);

    // Opens the sheet on tb's window, modal to it, and returns once it has been closed.
    static void ShowFor(DWToolbar* tb);

    // Selects the toolbar's mode (its saved mode while hidden), which applies it, and lists the items.
    void LoadToolbar(DWToolbar* tb);
    DWToolbar* Toolbar() const { return toolbar; }

    // Handlers of the controls.
    void ToolList_Open();
    // The row at from now stands at newPosition; the toolbar's item follows it.
    void ToolList_DragReorderRows(int from, int newPosition);
    void ModePopup_Open();
    void ModePopup_Change();
    void SaveButton_Action();

    // Shows the sheet and returns when it has closed. The built-in presenter shows it window-modal
    // at the top of its window; tests install their own. Returns the previous presenter.
    using Presenter = std::function<void(DWToolbarSupportCustomizeWindow& sheet)>;
    static Presenter SetPresenter(Presenter presenter);

protected:
    void Close() override;

private:
    void showAsSheet();

    QPointer<DWToolbar> toolbar;
};
