#pragma once
#include <QTextEdit>

namespace fw {

// The text area every window's multi-line field and editor is made of. Qt's own paste reads the
// first offered format without looking whether there is one, so a Paste (menu, toolbar or key)
// with nothing on the clipboard crashed the program; an empty offer now pastes nothing. An area that
// types Tab as a character lets Ctrl+Tab (Ctrl+Shift+Tab) move the focus on (back) instead.
class TextArea : public QTextEdit {
    Q_OBJECT
public:
    explicit TextArea(QWidget* parent = nullptr) : QTextEdit(parent) {}

protected:
    bool event(QEvent* e) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace fw
