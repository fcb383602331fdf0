/*
 * Steps in ahead of QTextEdit for Tab with Ctrl and for pasted data, and leaves the rest to it.
 */
#include "framework/TextArea.h"

#include <QKeyEvent>
#include <QMimeData>

namespace fw {

bool TextArea::event(QEvent* e) {
    if (e->type() == QEvent::KeyPress && !tabChangesFocus()) {
        const auto* k = static_cast<QKeyEvent*>(e);
        const bool tab = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab;
        // Shift+Tab can arrive as Key_Backtab or as Key_Tab with Shift; both move the focus back.
        if (tab && (k->modifiers() & Qt::ControlModifier)) {
            // The text edit's own move refuses while Tab is text; the widget's does not.
            QWidget::focusNextPrevChild(k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QTextEdit::event(e);
}

bool TextArea::canInsertFromMimeData(const QMimeData* source) const {
    return source && !source->formats().isEmpty() && QTextEdit::canInsertFromMimeData(source);
}

// Tests the formats again, since a paste can get here without canInsertFromMimeData having been
// asked.
void TextArea::insertFromMimeData(const QMimeData* source) {
    if (source && !source->formats().isEmpty())
        QTextEdit::insertFromMimeData(source);
}

} // namespace fw
