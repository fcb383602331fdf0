#include "framework/TextArea.h"

#include <QMimeData>

namespace fw {

bool TextArea::canInsertFromMimeData(const QMimeData* source) const {
    return source && !source->formats().isEmpty() && QTextEdit::canInsertFromMimeData(source);
}

void TextArea::insertFromMimeData(const QMimeData* source) {
    if (source && !source->formats().isEmpty())
        QTextEdit::insertFromMimeData(source);
}

} // namespace fw
