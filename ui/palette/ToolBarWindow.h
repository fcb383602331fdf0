#pragma once
#include "framework/Window.h"

class QToolButton;

// The floating tools palette: one column of buttons in the groups Files, Users and Other. At most
// one palette exists; closing it destroys it.
class ToolBarWindow : public fw::Window {
    Q_OBJECT
public:
    ToolBarWindow();

    // The palette that is open, else a new one (not shown yet).
    static ToolBarWindow* Shared();

public slots:
    void BevelButton1_Action(); // Close
    void BevelButton2_Action(); // Password
    void BevelButton3_Action(); // Schedule
    void BevelButton4_Action(); // Assign
    void BevelButton5_Action(); // Manage
    void BevelButton6_Action(); // Replicas
    void BevelButton7_Action(); // Archive
    void BevelButton8_Action(); // Email
    void BevelButton9_Action(); // WWW

protected:
    // The keyboard starts at the top button, Replicas, not at Close, which was made first; the
    // first activation shows where it is, as a Tab would.
    void Open() override;
    void Activate() override;

private:
    struct ButtonSpec {
        const char* name;
        int top;
        int height;
        const char* picture;
        QString caption;
        const char* helpTag;
        int textSize;
    };
    QToolButton* addButton(const ButtonSpec& desc);
    void addLabel(const char* name, int top, int height, const QString& caption);

    bool m_focusShown = false;
};
