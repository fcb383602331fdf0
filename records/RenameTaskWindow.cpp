/*
 * Asks for a new task name and keeps it in its field for the caller to read. Applying sets
 * m_applied and hides the dialog, while Cancel closes it; the name is neither checked nor stored
 * here.
 */
#include "records/RenameTaskWindow.h"

#include "ui/texts/Strings.h"

#include <QLineEdit>
#include <QPushButton>

RenameTaskWindow::RenameTaskWindow() : fw::Window(nullptr, Qt::Dialog) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Change Task Name"));
    setFixedSize(301, 95);
    const QString system = QStringLiteral("System");
    AddControls({
        // Read-only and out of the Tab chain: a name typed at once must land in the new name.
        {"CurrentNameEditField", "EditField", 108, 6, 186, 22, "", system, 0, false, {}, {{"readOnly", true}}},
        {"NewNameEditField", "EditField", 108, 36, 186, 22, "", system},
        {"StaticText1", "StaticText", 6, 9, 100, 20, Strings::RTWCurrentNameStr(), system},
        {"StaticText2", "StaticText", 6, 39, 100, 20, Strings::RTWNewNameStr(), system},
        {"CancelRenameButton",
         "PushButton",
         14,
         69,
         80,
         20,
         Strings::CancelStr(),
         system,
         0,
         false,
         {},
         {{"cancel", true}}},
        {"ApplyRenameButton", "PushButton", 214, 69, 80, 20, "OK", system, 0, false, {}, {{"default", true}}},
    });
    // Click focus leaves the field out of the Tab chain but still lets the user click into it to
    // select and copy the current name.
    CurrentNameEditField()->setFocusPolicy(Qt::ClickFocus);
    BindHandlers();
}

// Puts the cursor in the new name each time the dialog opens.
void RenameTaskWindow::Open() {
    NewNameEditField()->setFocus(Qt::ActiveWindowFocusReason);
}

RenameTaskWindow* RenameTaskWindow::Shared() {
    return fw::Window::Shared<RenameTaskWindow>();
}

QLineEdit* RenameTaskWindow::CurrentNameEditField() const {
    return Control<QLineEdit>(QStringLiteral("CurrentNameEditField"));
}

QLineEdit* RenameTaskWindow::NewNameEditField() const {
    return Control<QLineEdit>(QStringLiteral("NewNameEditField"));
}

// Any text counts, even one equal to the current name; after OK nothing does.
bool RenameTaskWindow::HasUnsavedInput() const {
    return !m_applied && !NewNameEditField()->text().isEmpty();
}

// Does the same as OK and reports success, because the renaming itself is left to the caller.
bool RenameTaskWindow::StoreUnsavedInput() {
    ApplyRenameButton_Action();
    return true;
}

fw::UnsavedInputQuestion RenameTaskWindow::DropQuestion() const {
    return {QStringLiteral("The new task name you typed has not been applied."), QStringLiteral("Rename")};
}

void RenameTaskWindow::ApplyRenameButton_Action() {
    // Marked first, so the name still in the field is not taken for unsaved input once the dialog
    // is hidden.
    m_applied = true;
    hide();
}

void RenameTaskWindow::CancelRenameButton_Action() {
    close();
}
