#include "mainwindow/WorkPaperEditor.h"

#include "app/store/StyledTextDocument.h"

#include <QFocusEvent>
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
    if (m_withheld) {
        m_withheld = false;
        setPlaceholderText(QString());
        setFocusPolicy(m_focusPolicy);
    }
    document()->clear();
    setCurrentCharFormat(QTextCharFormat());
    // Set before the text goes in: the document is laid out as it is filled.
    setWordWrapMode(hasLongStretch(shown) ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
    fill(*document());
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
    emit MouseDown(int(e->position().x()), int(e->position().y()));
    QTextEdit::mousePressEvent(e);
}
