#pragma once
#include <QTextEdit>

namespace fw {

// The text area every window's multi-line field and editor is made of. Qt's own paste reads the
// first offered format without looking whether there is one, so a Paste (menu, toolbar or key)
// with nothing on the clipboard crashed the program; an empty offer now pastes nothing.
class TextArea : public QTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr) : QTextEdit(parent) {}

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace fw
