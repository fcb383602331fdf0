#pragma once
#include "framework/TextArea.h"

#include <functional>
#include <optional>

// One of the main window's eight styled-text editors. Reports focus and mouse presses, which the
// plain text edit keeps to itself, and tells user changes apart from loading.
class WorkPaperEditor : public fw::TextArea {
    Q_OBJECT
public:
    explicit WorkPaperEditor(QWidget* parent = nullptr);

    // Replaces the content without counting as a change by the user.
    void LoadPlainText(const QString& text);
    void LoadDocument(const std::function<void(QTextDocument&)>& fill);
    void Clear();

    // The user changed text or style since the last load.
    bool ChangedSinceLoad() const { return m_changedSinceLoad; }
    // The stored field the content was last loaded from; unset when it was loaded some other way.
    const std::optional<QString>& LoadedFrom() const { return m_loadedFrom; }
    void SetLoadedFrom(const QString& field) { m_loadedFrom = field; }
    void CollapseSelection();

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

private:
    bool m_loading = false;
    bool m_changedSinceLoad = false;
    std::optional<QString> m_loadedFrom;
};
