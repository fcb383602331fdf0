/*
 * Collects four new tab labels and leaves them in the fields for the caller. m_shown holds the
 * labels as they stood when the dialog opened, and m_applied records that OK was chosen; together
 * they decide whether closing would lose input. Nothing is renamed here: OK just marks the labels
 * as applied and hides the dialog.
 */
#include "records/RenameTabWindow.h"

#include "ui/texts/Strings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

RenameTabWindow::RenameTabWindow() : fw::Window(nullptr, Qt::Dialog) {
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(QStringLiteral("Rename Tabs"));
    setFixedSize(292, 283);
    const QString system = QStringLiteral("System");
    const QString current = Strings::RTCurrentLabelStr();
    const QString untitled = QStringLiteral("Untitled");
    AddControls({
        {"StaticText1", "StaticText", 6, 20, 100, 20, current, system},
        {"CurrentTabStaticText1", "StaticText", 105, 20, 179, 20, untitled, system},
        {"StaticText2", "StaticText", 6, 43, 80, 20, "Label 1:", system},
        {"NewLabelEditField1", "EditField", 88, 40, 196, 22, "", system},
        {"PushButton1", "PushButton", 204, 251, 80, 20, "OK", system, 0, false, {}, {{"default", true}}},
        {"PushButton2", "PushButton", 6, 251, 80, 20, Strings::CancelStr(), system, 0, false, {}, {{"cancel", true}}},
        {"StaticText4", "StaticText", 6, 75, 100, 20, current, system},
        {"CurrentTabStaticText2", "StaticText", 105, 76, 179, 20, untitled, system},
        {"StaticText6", "StaticText", 6, 99, 80, 20, "Label 2:", system},
        {"NewLabelEditField2", "EditField", 88, 96, 196, 22, "", system},
        {"StaticText8", "StaticText", 6, 131, 100, 20, current, system},
        {"CurrentTabStaticText3", "StaticText", 105, 131, 179, 20, untitled, system},
        {"StaticText10", "StaticText", 6, 157, 80, 20, "Label 3:", system},
        {"NewLabelEditField3", "EditField", 88, 154, 196, 22, "", system},
        {"StaticText12", "StaticText", 6, 189, 100, 20, current, system},
        {"CurrentTabStaticText4", "StaticText", 105, 189, 179, 20, untitled, system},
        {"StaticText14", "StaticText", 6, 213, 80, 20, "Label 4:", system},
        {"NewLabelEditField4", "EditField", 88, 210, 196, 22, "", system},
    });
    BindHandlers();
    // A first baseline of four empty labels; Open replaces it once the caller has filled the
    // fields.
    m_shown = labels();
}

RenameTabWindow* RenameTabWindow::Shared() {
    return fw::Window::Shared<RenameTabWindow>();
}

// The number completes the control's name, so 3 finds CurrentTabStaticText3. The constructor
// creates 1 to 4 only.
QLabel* RenameTabWindow::CurrentTabStaticText(int n) const {
    return Control<QLabel>(QStringLiteral("CurrentTabStaticText%1").arg(n));
}

QLineEdit* RenameTabWindow::NewLabelEditField(int n) const {
    return Control<QLineEdit>(QStringLiteral("NewLabelEditField%1").arg(n));
}

QStringList RenameTabWindow::labels() const {
    QStringList out;
    for (int n = 1; n <= 4; ++n)
        out << NewLabelEditField(n)->text();
    return out;
}

// Taken again on opening, so labels filled in by the caller beforehand do not count as typed by
// the user.
void RenameTabWindow::Open() {
    m_shown = labels();
}

// Compares all four in order: with "A, B, C, D" filled in, changing C to X makes it true and
// typing C back makes it false.
bool RenameTabWindow::HasUnsavedInput() const {
    return !m_applied && labels() != m_shown;
}

// Cannot be refused, since applying only hides the dialog; an empty label passes as well.
bool RenameTabWindow::StoreUnsavedInput() {
    PushButton1_Action();
    return true;
}

fw::UnsavedInputQuestion RenameTabWindow::DropQuestion() const {
    return {QStringLiteral("The tab labels you typed have not been applied."), QStringLiteral("Rename")};
}

void RenameTabWindow::PushButton1_Action() {
    // Set before hiding, so the labels no longer count as unsaved while the caller reads them.
    m_applied = true;
    hide();
}

void RenameTabWindow::PushButton2_Action() {
    close();
}
