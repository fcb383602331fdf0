/*
 * Carries out the standard Edit commands on a given widget and ends the program. RunEdit() first
 * rejects names that are not Edit items, then chooses by the widget's type: line edit, one of the
 * two text editors, or anything with a selectAll() method. Quit() hands over to the function set
 * through SetQuitHandler() when there is one, and otherwise closes the windows itself.
 */
#include "StandardCommands.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace StandardCommands {
namespace {

// A static inside a function is built on first use, so a handler can be set at any point of
// start-up. An empty function stands for the default shutdown.
std::function<void()>& quitHandler() {
    static std::function<void()> h;
    return h;
}

bool runOnLineEdit(QLineEdit* e, const QString& item) {
    if (item == u"EditUndo")
        e->undo();
    else if (item == u"EditCut")
        e->cut();
    else if (item == u"EditCopy")
        e->copy();
    else if (item == u"EditPaste")
        e->paste();
    else if (item == u"EditClear") {
        // del() alone would take the character after the cursor when nothing is selected.
        if (!e->isReadOnly() && e->hasSelectedText())
            e->del();
    } else if (item == u"EditSelectAll")
        e->selectAll();
    else
        return false;
    // True means that the item was recognised, even if it changed nothing, as with Clear when no
    // text is selected.
    return true;
}

// QTextEdit and QPlainTextEdit have no common base class with these editing calls, but the calls
// have the same names, so one template serves both.
template <class Editor> bool runOnTextEditor(Editor* e, const QString& item) {
    if (item == u"EditUndo")
        e->undo();
    else if (item == u"EditCut")
        e->cut();
    else if (item == u"EditCopy")
        e->copy();
    else if (item == u"EditPaste")
        e->paste();
    else if (item == u"EditClear") {
        // Read-only stops the user's typing but not changes made through a text cursor, so it has
        // to be tested here.
        if (!e->isReadOnly()) {
            QTextCursor c = e->textCursor();
            c.removeSelectedText();
            // textCursor() returned a copy; setting it back moves the editor's own cursor to where
            // the text was removed.
            e->setTextCursor(c);
        }
    } else if (item == u"EditSelectAll")
        e->selectAll();
    else
        return false;
    return true;
}

} // namespace

bool IsEditItem(const QString& itemName) {
    // These names are compared with regard to letter case, unlike in MenuItem's searches.
    static const QStringList items = {QStringLiteral("EditUndo"),  QStringLiteral("EditCut"),
                                      QStringLiteral("EditCopy"),  QStringLiteral("EditPaste"),
                                      QStringLiteral("EditClear"), QStringLiteral("EditSelectAll")};
    return items.contains(itemName);
}

bool RunEdit(QWidget* target, const QString& itemName) {
    if (!target || !IsEditItem(itemName))
        return false;
    // An editable combo box does its editing in an inner line edit, so the command goes there. One
    // that is not editable has no line edit and stays the target itself.
    if (auto* combo = qobject_cast<QComboBox*>(target); combo && combo->lineEdit())
        target = combo->lineEdit();
    if (auto* e = qobject_cast<QLineEdit*>(target))
        return runOnLineEdit(e, itemName);
    if (auto* e = qobject_cast<QTextEdit*>(target))
        return runOnTextEditor(e, itemName);
    if (auto* e = qobject_cast<QPlainTextEdit*>(target))
        return runOnTextEditor(e, itemName);
    // Lists and other views offer select-all as a slot.
    if (itemName == u"EditSelectAll" && target->metaObject()->indexOfMethod("selectAll()") >= 0)
        return QMetaObject::invokeMethod(target, "selectAll");
    return false;
}

void Quit() {
    // A handler replaces the whole default: no window is closed here before or after it runs.
    if (const auto& h = quitHandler()) {
        h();
        return;
    }
    QApplication::closeAllWindows();
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            return; // a window refused to close, so the program goes on
    QCoreApplication::quit();
}

void SetQuitHandler(std::function<void()> handler) {
    quitHandler() = std::move(handler);
}

} // namespace StandardCommands
