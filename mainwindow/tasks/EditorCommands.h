#pragma once
#include <QColor>
#include <QList>
#include <QString>
#include <functional>

class QTextEdit;

// The toolbar's text commands on the eight work-step and result editors. Size, Bold, Italics,
// Underline, Color, Copy and Cut visit the editors in their order and act on each one that is
// active at its turn; Paste goes by the window's focus flags instead. None of them marks the work
// paper as changed or saves anything.
class EditorCommands {
public:
    using Editors = QList<QTextEdit*>; // WorkStepEditField ... Results3EditField
    using ActiveTest = std::function<bool(const QTextEdit&)>;
    using Operation = std::function<void(QTextEdit&)>;

    // The toolkit's notion of an active control: one in the window that has the user's attention.
    static bool IsActive(const QTextEdit& editor);

    // Runs the operation on every active editor, in order, without stopping early; returns how many.
    static int ForEachActive(const Editors& editors, const Operation& op, const ActiveTest& active = IsActive);

    // The size a Size menu caption chose (Strings::SizeStr, " : " and a row), or 0 for none.
    static int SizeFromCaption(const QString& caption);

    // One operation on one editor's own selection.
    static void SetSize(QTextEdit& editor, int size);
    // All selected text in the style: it loses the style; otherwise all of it takes the style.
    static void ToggleBold(QTextEdit& editor);
    static void ToggleItalic(QTextEdit& editor);
    static void ToggleUnderline(QTextEdit& editor);
    static void SetColor(QTextEdit& editor, const QColor& color);
    static void Copy(QTextEdit& editor);
    static void Cut(QTextEdit& editor); // copy, then the selected text becomes empty
    static void Paste(QTextEdit& editor);

    // The toolbar's commands.
    static void SizeCommand(const Editors& editors, const QString& caption, const ActiveTest& active = IsActive);
    static void BoldCommand(const Editors& editors, const ActiveTest& active = IsActive);
    static void ItalicCommand(const Editors& editors, const ActiveTest& active = IsActive);
    static void UnderlineCommand(const Editors& editors, const ActiveTest& active = IsActive);
    // Asks for the colour (starting at white, every time) before any editor is looked at.
    static void ColorCommand(const Editors& editors, const ActiveTest& active = IsActive);
    static void CopyCommand(const Editors& editors, const ActiveTest& active = IsActive);
    static void CutCommand(const Editors& editors, const ActiveTest& active = IsActive);
    // focusFlags[i] belongs to editors[i] (gfWS ... gfR3).
    static void PasteCommand(const Editors& editors, const QList<bool>& focusFlags);

    static QString ColorPrompt() { return QStringLiteral("Select a Text Color"); }
};
