#include "mainwindow/WorkPaperEditor.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QTextCursor>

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
    LoadDocument([&text](QTextDocument& d) { d.setPlainText(text); });
}

void WorkPaperEditor::LoadDocument(const std::function<void(QTextDocument&)>& fill) {
    m_loading = true;
    document()->clear();
    setCurrentCharFormat(QTextCharFormat());
    fill(*document());
    document()->clearUndoRedoStacks();
    m_loading = false;
    m_changedSinceLoad = false;
    m_loadedFrom.reset();
}

void WorkPaperEditor::Clear() {
    LoadDocument([](QTextDocument&) {});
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
