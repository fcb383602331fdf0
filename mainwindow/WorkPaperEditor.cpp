/*
 * Loads work-paper text into a text area, tells the user's edits from loading, and holds input to
 * AVMethods::kTextLimit. Loading, clearing and withholding all pass through LoadDocument, whose
 * m_loading flag keeps the document's change signal from counting as an edit. Typed keys and
 * input-method commits are checked before they go in; pasted or dropped content goes in first and
 * is then cut back. Loading forgets the stored field, so a caller sets it after the load.
 */
#include "mainwindow/WorkPaperEditor.h"

#include "app/store/AVMethods.h"
#include "app/store/StyledTextDocument.h"
#include "framework/UiServices.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextCursor>

namespace {

// Breaking a stretch that has no break opportunity takes Qt's line breaking time that grows with
// the square of its length (64,000 characters took 1.7 s, 256,000 took 18 s); wrapping anywhere
// takes linear time. Words and addresses of real work papers stay far below this.
constexpr qsizetype kLongestStretch = 1000;

bool hasLongStretch(QStringView text) {
    qsizetype stretch = 0;
    for (const QChar c : text) {
        // Any white space, line breaks included, starts the count again: 1000 characters in a row
        // still pass, 1001 do not.
        stretch = c.isSpace() ? 0 : stretch + 1;
        if (stretch > kLongestStretch)
            return true;
    }
    return false;
}

} // namespace

WorkPaperEditor::WorkPaperEditor(QWidget* parent) : fw::TextArea(parent) {
    setAcceptRichText(true);
    setTabChangesFocus(false);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // contentsChanged also reports format changes, so style and colour commands count as edits.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (m_loading)
            return;
        m_changedSinceLoad = true;
        emit UserChange();
    });
}

void WorkPaperEditor::LoadPlainText(const QString& text) {
    LoadDocument(text, [&text](QTextDocument& d) { d.setPlainText(text); });
}

void WorkPaperEditor::LoadStyledText(const StyledText& text) {
    LoadDocument(text.Text(), [&text](QTextDocument& d) { StyledTextDocument::ToDocument(text, d); });
}

void WorkPaperEditor::Withhold(const QString& note) {
    // Must come first: if a text is already withheld, this restores the saved focus policy, so the
    // line below does not save NoFocus as the one to return to.
    Clear();
    m_withheld = true;
    m_focusPolicy = focusPolicy();
    setFocusPolicy(Qt::NoFocus);
    clearFocus();
    setReadOnly(true);
    setPlaceholderText(note);
}

void WorkPaperEditor::LoadDocument(QStringView shown, const std::function<void(QTextDocument&)>& fill) {
    m_loading = true;
    // Undoes the note and the focus policy, but not read-only, which WorkPaperEditors::SetReadOnly
    // sets.
    if (m_withheld) {
        m_withheld = false;
        setPlaceholderText(QString());
        setFocusPolicy(m_focusPolicy);
    }
    document()->clear();
    // Keeps the former text's format at the cursor from carrying over.
    setCurrentCharFormat(QTextCharFormat());
    // Set before the text goes in: the document is laid out as it is filled.
    setWordWrapMode(hasLongStretch(shown) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    fill(*document());
    // Undo must not reach back past the load.
    document()->clearUndoRedoStacks();
    m_loading = false;
    m_changedSinceLoad = false;
    m_loadedFrom.reset();
}

void WorkPaperEditor::Clear() {
    LoadDocument({}, [](QTextDocument&) {});
}

void WorkPaperEditor::CollapseSelection() {
    QTextCursor c = textCursor();
    if (!c.hasSelection())
        return;
    // The anchor moves to the cursor, so the cursor stays where it was.
    c.clearSelection();
    setTextCursor(c);
}

void WorkPaperEditor::focusInEvent(QFocusEvent* e) {
    QTextEdit::focusInEvent(e);
    emit GotFocus();
}

void WorkPaperEditor::focusOutEvent(QFocusEvent* e) {
    QTextEdit::focusOutEvent(e);
    emit LostFocus();
}

void WorkPaperEditor::mousePressEvent(QMouseEvent* e) {
    // Sent before the base class handles the press, so receivers still find the old cursor and
    // selection.
    emit MouseDown(int(e->position().x()), int(e->position().y()));
    QTextEdit::mousePressEvent(e);
}

qsizetype WorkPaperEditor::Length() const {
    return document()->characterCount() - 1; // the document's closing paragraph mark is never stored
}

QString WorkPaperEditor::FullMsg() {
    return QStringLiteral("This text is full: a work-paper text holds at most %1 characters.")
        .arg(AVMethods::CharacterCount(AVMethods::kTextLimit));
}

QString WorkPaperEditor::PasteCutMsg() {
    return QStringLiteral("A work-paper text holds at most %1 characters. What was inserted was cut at that limit.")
        .arg(AVMethods::CharacterCount(AVMethods::kTextLimit));
}

bool WorkPaperEditor::roomFor(qsizetype typed) const {
    // The selection is subtracted because typing replaces it: in a full text with 5 characters
    // selected, 5 typed ones fit and 6 do not.
    return Length() - (textCursor().selectionEnd() - textCursor().selectionStart()) + typed <= AVMethods::kTextLimit;
}

void WorkPaperEditor::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    // Return, Enter and Tab are named by key because their text is not printable. Backspace and
    // Delete do not count as inserting, so a full text can still be shortened.
    const bool inserts = !isReadOnly() && ((!typed.isEmpty() && typed.at(0).isPrint()) || e->key() == Qt::Key_Return ||
                                           e->key() == Qt::Key_Enter || e->key() == Qt::Key_Tab);
    // Shortcuts pass through, and a key without text counts as one character.
    if (inserts && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        !roomFor(qMax<qsizetype>(typed.size(), 1))) {
        e->accept();
        fw::Ui().MsgBox(FullMsg());
        return;
    }
    fw::TextArea::keyPressEvent(e);
}

void WorkPaperEditor::inputMethodEvent(QInputMethodEvent* e) {
    // Only committed text is measured, not the composition in progress; a commit that does not fit
    // is refused whole.
    if (!e->commitString().isEmpty() && !roomFor(e->commitString().size())) {
        e->accept();
        fw::Ui().MsgBox(FullMsg());
        return;
    }
    fw::TextArea::inputMethodEvent(e);
}

void WorkPaperEditor::insertFromMimeData(const QMimeData* source) {
    fw::TextArea::insertFromMimeData(source);
    // Measured after the insertion, when any replaced selection is already gone.
    const qsizetype excess = Length() - AVMethods::kTextLimit;
    if (excess <= 0)
        return;
    // The insertion ends at the cursor: its last characters go, in the same undo step.
    QTextCursor c = textCursor();
    c.joinPreviousEditBlock();
    // With 3 characters too many and the cursor at 500, this selects 497 to 500. qMin keeps the
    // position from falling below 0.
    c.setPosition(c.position() - qMin(excess, qsizetype(c.position())), QTextCursor::KeepAnchor);
    c.removeSelectedText();
    c.endEditBlock();
    setTextCursor(c);
    fw::Ui().MsgBox(PasteCutMsg());
}
