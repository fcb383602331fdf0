#include "mainwindow/WorkPaperHandlers.h"

#include "app/security/Security.h"
#include "app/store/DatabaseMethods.h"
#include "framework/controls/TreeView.h"
#include "mainwindow/ArdvelsWindow.h"
#include "mainwindow/SignOffButton.h"
#include "mainwindow/TaskSignOff.h"
#include "mainwindow/WorkPaperEditor.h"
#include "mainwindow/WorkPaperEditors.h"
#include "mainwindow/tasks/EditorCommands.h"
#include "mainwindow/tasks/TaskCommands.h"

#include <QPushButton>

namespace {

// The editors a reviewer sees disabled are read-only for the toolbar too, or a command would change
// and store texts the reviewer cannot edit.
bool activeAndEnabled(const QTextEdit& editor) {
    return editor.isEnabled() && EditorCommands::IsActive(editor);
}

} // namespace

void WorkPaperHandlers::SignOff(const QString& caption) {
    if (SignOffRules::StageFromCaption(caption) == SignOffRules::Stage::None || ArdvelsWindow::RefusedWhileReadOnly())
        return;
    const ArdvelPtr selected = ArdvelsWindow::ArdvelOf(m_w.TaskTreeView()->SelectedNode());
    if (selected)
        DatabaseMethods::av = selected;
    // The button shows the sign-offs the window read; a task selected without showing them is read now.
    fw::RowStamp shown = m_w.signOffStamp;
    if (selected && selected->avTaskID != m_w.signOffTaskID)
        TaskSignOff::Read(DatabaseMethods::DB.get(), selected->avTaskID, &shown);
    const auto outcome = TaskCommands::SignOff(DatabaseMethods::DB.get(), caption, selected.get(),
                                               Security::currentRole, Security::currentUser, shown);
    // Kept stored, or refused after Keep Mine: the button shows the row as it is now.
    if (outcome.kind == SignOffStore::Outcome::Kind::Changed || outcome.kind == SignOffStore::Outcome::Kind::Message) {
        m_w.showSignOff(selected->avTaskID);
        return;
    }
    if (outcome.kind != SignOffStore::Outcome::Kind::Signed)
        return;
    auto* button = m_w.Control<QPushButton>(QStringLiteral("SignOffBevelButton"));
    SignOffButton::Show(button, m_w.Picture(outcome.icon), outcome.caption);
    if (m_w.signOffTaskID == selected->avTaskID)
        TaskSignOff::Read(DatabaseMethods::DB.get(), selected->avTaskID, &m_w.signOffStamp);
}

void WorkPaperHandlers::FontSize(const QString& caption) {
    EditorCommands::Editors editors;
    for (int i = 0; i < WorkPaperEditors::Count(); ++i)
        editors << m_w.Editor(i);
    EditorCommands::SizeCommand(editors, caption, activeAndEnabled);
}

void WorkPaperHandlers::RunTextCommand(ToolbarItems::Command command) {
    EditorCommands::Editors editors;
    QList<bool> focused;
    for (int i = 0; i < WorkPaperEditors::Count(); ++i) {
        editors << m_w.Editor(i);
        focused << (*m_w.FocusFlag(i) && m_w.Editor(i)->isEnabled());
    }
    // Every change these make in an editor marks the work paper through the editor's own change
    // signal, so the next selection writes it.
    using C = ToolbarItems::Command;
    switch (command) {
    case C::Bold:
        EditorCommands::BoldCommand(editors, activeAndEnabled);
        break;
    case C::Italic:
        EditorCommands::ItalicCommand(editors, activeAndEnabled);
        break;
    case C::Underline:
        EditorCommands::UnderlineCommand(editors, activeAndEnabled);
        break;
    case C::TextColor:
        EditorCommands::ColorCommand(editors, activeAndEnabled);
        break;
    case C::Copy:
        EditorCommands::CopyCommand(editors, activeAndEnabled);
        break;
    case C::Cut:
        EditorCommands::CutCommand(editors, activeAndEnabled);
        break;
    case C::Paste:
        EditorCommands::PasteCommand(editors, focused);
        break;
    default:
        break;
    }
}
