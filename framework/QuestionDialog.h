#pragma once
#include "framework/UiServices.h"

#include <QDialog>
#include <QRect>

class QAbstractButton;
class QLabel;
class QPushButton;
class QScrollArea;

namespace fw {

// A three-button question that fits the screen whatever its texts' length: the explanation scrolls
// within the room the screen leaves, the buttons always stay in view, and a long text (the details)
// is read in a view of its own before answering. Every text is shown as plain text.
class QuestionDialog : public QDialog {
    Q_OBJECT
public:
    // area: the screen's free area the box must fit; empty: the screen it opens on.
    QuestionDialog(const MessageDialogSpec& desc, QWidget* parent = nullptr, const QRect& area = QRect());

    // The button clicked, once it is closed; Cancel for Escape or the window's close.
    MessageDialogSpec::Button Answer() const { return m_answer; }
    QPushButton* Button(MessageDialogSpec::Button which) const;
    QPushButton* DetailsButton() const { return m_details; }
    QLabel* Explanation() const { return m_explanation; }
    // Opens the details' view, modal over this box.
    void ShowDetails();

protected:
    // Ctrl+C copies the question as a message box does: its texts and its buttons.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void answer(MessageDialogSpec::Button which);
    void fitTo(const QRect& area);

    MessageDialogSpec m_desc;
    MessageDialogSpec::Button m_answer = MessageDialogSpec::Button::Cancel;
    QPushButton* m_action = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_alternate = nullptr;
    QPushButton* m_details = nullptr;
    QLabel* m_explanation = nullptr;
    QScrollArea* m_scroll = nullptr;
};

} // namespace fw
