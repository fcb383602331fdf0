#pragma once
#include "framework/TextArea.h"

#include <functional>
#include <optional>

class StyledText;

// One of the main window's eight styled-text editors. Reports focus and mouse presses, which the
// plain text edit keeps to itself, and tells user changes apart from loading.
class WorkPaperEditor : public fw::TextArea {
    Q_OBJECT
public:
    explicit WorkPaperEditor(QWidget* parent = nullptr);

    // Replace the content without counting as a change by the user.
    void LoadPlainText(const QString& text);
    void LoadStyledText(const StyledText& text);
    void Clear();
    // Shows none of a stored text too long to lay out in good time, only the note given, and takes
    // no input until the next load: what is stored stays as it is.
    void Withhold(const QString& note);
    bool Withheld() const { return m_withheld; }

    // The user changed text or style since the last load.
    bool ChangedSinceLoad() const { return m_changedSinceLoad; }
    // The stored field the content was last loaded from; unset when it was loaded some other way.
    const std::optional<QString>& LoadedFrom() const { return m_loadedFrom; }
    void SetLoadedFrom(const QString& field) { m_loadedFrom = field; }
    // The field now stored is what the content stands for: a later store compares against it.
    void MarkStored(const QString& field) {
        m_loadedFrom = field;
        m_changedSinceLoad = false;
    }
    void CollapseSelection();

    // Characters the document holds, as AVMethods::VisibleLength counts them once stored.
    qsizetype Length() const;
    static QString FullMsg();
    static QString PasteCutMsg();

signals:
    void GotFocus();
    void LostFocus();
    void MouseDown(int x, int y);
    // Any change of text or style made while the content was not being loaded.
    void UserChange();

protected:
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    // Typing, pasting and dropping stop at AVMethods::kTextLimit, so that nothing over it is stored.
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    bool roomFor(qsizetype typed) const;
    // shown is the text the document will hold; its longest stretch without a break picks the wrap.
    void LoadDocument(QStringView shown, const std::function<void(QTextDocument&)>& fill);

    bool m_loading = false;
    bool m_changedSinceLoad = false;
    bool m_withheld = false;
    Qt::FocusPolicy m_focusPolicy = Qt::StrongFocus;
    std::optional<QString> m_loadedFrom;
};
