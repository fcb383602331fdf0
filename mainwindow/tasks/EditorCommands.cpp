/*
 * Runs character formatting and clipboard commands over a list of text editors. Most toolbar
 * commands pass a one-editor operation to ForEachActive, which skips null entries and editors that
 * fail the active test; PasteCommand instead pairs editors with focus flags. Formatting operations
 * build a format holding just the property to change and merge it, and the toggles first ask
 * wholeSelection which way to go.
 */
#include "mainwindow/tasks/EditorCommands.h"

#include "framework/Text.h"
#include "framework/UiServices.h"
#include "mainwindow/TaskNumbering.h"
#include "ui/texts/Strings.h"

#include <QPointer>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

using FormatTest = std::function<bool(const QTextCharFormat&)>;

// True when every character of the selection passes; without a selection, the format at the cursor.
bool wholeSelection(const QTextEdit& editor, const FormatTest& test) {
    const QTextCursor cursor = editor.textCursor();
    if (!cursor.hasSelection())
        return test(cursor.charFormat());
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextDocument* doc = editor.document();
    for (QTextBlock block = doc->findBlock(start); block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            // Ends are exclusive: for a selection from 5 to 8, a fragment covering 0 to 5 ends at
            // 5 and is skipped, as is one starting at 8.
            if (fragment.position() + fragment.length() <= start || fragment.position() >= end)
                continue;
            if (!test(fragment.charFormat()))
                return false;
        }
    }
    // A selection without any text fragment, such as a lone paragraph break, also passes.
    return true;
}

void merge(QTextEdit& editor, const QTextCharFormat& format) {
    // Merging changes just the properties set in format; without a selection it applies to text
    // typed next.
    editor.mergeCurrentCharFormat(format);
}

} // namespace

bool EditorCommands::IsActive(const QTextEdit& editor) {
    // isActiveWindow is true for every widget of the active window, focused or not, so with this
    // test one command reaches all the listed editors in that window.
    return editor.isActiveWindow();
}

int EditorCommands::ForEachActive(const Editors& editors, const Operation& op, const ActiveTest& active) {
    int done = 0;
    for (QTextEdit* editor : editors) {
        // The test runs just before each operation, so an operation that moves the activation
        // affects the editors after it.
        if (editor && active(*editor)) {
            op(*editor);
            ++done;
        }
    }
    return done;
}

int EditorCommands::SizeFromCaption(const QString& caption) {
    // toInt gives 0 for a row that is not a number, which SizeCommand treats like no match.
    for (const QString& row : TaskNumbering::SizeMenuRows())
        if (fw::TextEquals(caption, Strings::SizeStr() + QStringLiteral(" : ") + row))
            return row.toInt();
    return 0;
}

void EditorCommands::SetSize(QTextEdit& editor, int size) {
    QTextCharFormat format;
    format.setFontPointSize(size);
    merge(editor, format);
}

void EditorCommands::ToggleBold(QTextEdit& editor) {
    // Weights above Bold count as bold. A selection half bold and half normal fails the test, so
    // all of it becomes bold; the next toggle finds it all bold and sets Normal.
    const bool bold = wholeSelection(editor, [](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; });
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Normal : QFont::Bold);
    merge(editor, format);
}

void EditorCommands::ToggleItalic(QTextEdit& editor) {
    const bool italic = wholeSelection(editor, [](const QTextCharFormat& f) { return f.fontItalic(); });
    QTextCharFormat format;
    format.setFontItalic(!italic);
    merge(editor, format);
}

void EditorCommands::ToggleUnderline(QTextEdit& editor) {
    const bool underlined = wholeSelection(editor, [](const QTextCharFormat& f) { return f.fontUnderline(); });
    QTextCharFormat format;
    format.setFontUnderline(!underlined);
    merge(editor, format);
}

void EditorCommands::SetColor(QTextEdit& editor, const QColor& color) {
    QTextCharFormat format;
    format.setForeground(color);
    merge(editor, format);
}

void EditorCommands::Copy(QTextEdit& editor) {
    editor.copy();
}

void EditorCommands::Cut(QTextEdit& editor) {
    editor.copy();
    // textCursor returns a copy, but the copy edits the same document; without a selection neither
    // step changes anything.
    QTextCursor cursor = editor.textCursor();
    cursor.removeSelectedText();
}

void EditorCommands::Paste(QTextEdit& editor) {
    editor.paste();
}

void EditorCommands::SizeCommand(const Editors& editors, const QString& caption, const ActiveTest& active) {
    const int size = SizeFromCaption(caption);
    if (size > 0)
        ForEachActive(
            editors, [size](QTextEdit& e) { SetSize(e, size); }, active);
}

void EditorCommands::BoldCommand(const Editors& editors, const ActiveTest& active) {
    ForEachActive(editors, ToggleBold, active);
}

void EditorCommands::ItalicCommand(const Editors& editors, const ActiveTest& active) {
    ForEachActive(editors, ToggleItalic, active);
}

void EditorCommands::UnderlineCommand(const Editors& editors, const ActiveTest& active) {
    ForEachActive(editors, ToggleUnderline, active);
}

void EditorCommands::ColorCommand(const Editors& editors, const ActiveTest& active) {
    // Which editors take the colour is decided before the picker opens: once it closes, the window
    // is active again only when the window manager gets round to it, and without one never.
    QList<QPointer<QTextEdit>> chosen;
    ForEachActive(
        editors, [&chosen](QTextEdit& e) { chosen << &e; }, active);
    // An editor can be destroyed while the picker is open; its QPointer then turns null and is
    // skipped below. Without a chosen colour no editor changes.
    const auto color = fw::Ui().SelectColor(QColor(0xFF, 0xFF, 0xFF), ColorPrompt());
    if (color)
        for (const QPointer<QTextEdit>& e : chosen)
            if (e)
                SetColor(*e, *color);
}

void EditorCommands::CopyCommand(const Editors& editors, const ActiveTest& active) {
    ForEachActive(editors, Copy, active);
}

void EditorCommands::CutCommand(const Editors& editors, const ActiveTest& active) {
    ForEachActive(editors, Cut, active);
}

void EditorCommands::PasteCommand(const Editors& editors, const QList<bool>& focusFlags) {
    // The shorter list sets the end, so an editor without a flag gets no paste.
    for (qsizetype i = 0; i < editors.size() && i < focusFlags.size(); ++i)
        if (editors[i] && focusFlags[i])
            Paste(*editors[i]);
}
