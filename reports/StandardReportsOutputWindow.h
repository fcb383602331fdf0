#pragma once
#include "app/store/StyledText.h"
#include "framework/Window.h"

#include <QColor>
#include <functional>
#include <optional>

class QPainter;
class QTextCharFormat;
class QTextEdit;

// The reports window: builds one of the five standard reports of the current project into a styled
// preview, restyles its selection, prints it and exports it as rich or plain text. It exists as one
// shared instance; closing it discards the preview.
class StandardReportsOutputWindow : public fw::Window {
    Q_OBJECT
public:
    StandardReportsOutputWindow();

    // The reports window that is open, else a new one with an empty preview.
    static StandardReportsOutputWindow* Shared();

    // Stored page setup; nothing sets it, and an empty one prints on the fixed letter-size area.
    QString PageSetup;

    // A row of the size menu was chosen.
    void BevelButton1_Action(const QString& row);

    QTextEdit* Preview() const;
    // The preview counts as active while it holds the window's focus.
    bool PreviewActive() const;

public slots:
    void BevelButton8_Action(); // Generate Report
    void BevelButton1_Open();
    void BevelButton2_Action(); // bold
    void BevelButton3_Action(); // italic
    void BevelButton4_Action(); // underline
    void Canvas1_Paint(QPainter* g);
    void Canvas1_MouseDown();
    void BevelButton6_Action(); // Print
    void BevelButton7_Action(); // Export
    void BevelButton5_Action(); // Close
    void PreviewEditField_SelChange();

private:
    void showSelectionSize();
    void applyFormat(const std::function<void(QTextCharFormat&, const QTextCharFormat& current)>& change);

    std::optional<QColor> m_chosenColor; // shown by the swatch until the selection moves
    // A report too tall for the preview: the preview stays empty and Export writes this.
    std::optional<StyledText> m_unshown;
};
