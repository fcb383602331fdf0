#pragma once
#include "framework/InputRecovery.h"
#include <QAbstractButton>
#include <QApplication>
#include <QFont>
#include <QHash>
#include <QPointer>
#include <QVariantMap>
#include <QWidget>
#include <functional>
#include <initializer_list>

namespace fw {

struct MessageDialogSpec;

// What closing a form would drop, as the question asked before it names it.
struct UnsavedInputQuestion {
    QString message;                              // "The finding you typed has not been saved."
    QString saveCaption = QStringLiteral("Save"); // the form's own save, as its button says
};

// Which edges of its window a control keeps its distance to when the window resizes.
struct Anchors {
    bool left = true, top = true, right = false, bottom = false;
};

// A control's stored property block.
struct ControlSpec {
    QString name;
    QString kind; // "PushButton", "BevelButton", "StaticText", "EditField", "TextArea", "ListBox", ...
    int left = 0, top = 0, width = 80, height = 20;
    QString caption;
    QString fontName; // empty or "System": the UI font
    int fontSize = 0; // in pixels; 0: the UI size
    bool bold = false;
    Anchors anchors;
    QVariantMap extra; // kind-specific: "password", "default", "cancel", "readOnly", "items", ...
};

// Base of every window: controls made from property blocks, found by name; anchored edges kept on
// resize; handlers bound by name ("bbSave_Action"); window events Open, Close, Activate, EnableMenuItems.
class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::Window);
    ~Window() override;

    QWidget* AddControl(const ControlSpec& desc);
    void AddControls(std::initializer_list<ControlSpec> descs);
    // Places a control made elsewhere (custom controls) under the same layout rules.
    void AdoptControl(QWidget* control, const ControlSpec& desc);

    QWidget* Control(const QString& name) const;
    template <class T> T* Control(const QString& name) const { return qobject_cast<T*>(Control(name)); }

    Anchors AnchorsOf(const QWidget* control) const;
    void SetAnchors(QWidget* control, const Anchors& a);
    // Sets a control's geometry and records its distances to the window's edges afresh.
    void PlaceControl(QWidget* control, const QRect& r);

    // Connects every control's signals to the methods named "<control>_<Event>" that this class
    // declares as slots. Call once, after the controls are made.
    void BindHandlers();

    // Shows the window and waits until it is hidden or closed.
    void ShowModal();

    // A menu bar drawn inside the window across its top: the controls move down by its height and
    // the window grows by it, so the layout's coordinates stay those of the content area.
    void SetMenuBar(QWidget* bar);
    QWidget* MenuBarWidget() const { return m_menuBar; }
    int TopInset() const { return m_topInset; }

    // Factories for control kinds added by later code (tree view, date control, ...).
    using ControlFactory = std::function<QWidget*(QWidget* parent, const ControlSpec&)>;
    static void RegisterControlKind(const QString& kind, ControlFactory factory);

    // The window of class W that is open, else a new one.
    template <class W> static W* Shared() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<W*>(w); found && !found->m_closing)
                return found;
        return new W();
    }

    bool IsClosing() const { return m_closing; }

    // Typed input that closing would drop. While this holds, every close (the title bar, Alt+F4,
    // Escape, the form's own Close or Cancel) asks first; a session end stores it instead.
    virtual bool HasUnsavedInput() const { return false; }
    // Stores that input as the form's own save does. False when nothing was stored: the form has said
    // why through the UI services and keeps its input.
    virtual bool StoreUnsavedInput() { return false; }
    // Work (a finding, a note, a user) is stored at the session's end without asking. A form that
    // changes where or how data is kept answers false: nobody confirmed it, so its input is dropped
    // there as its Cancel would drop it.
    virtual bool StoredUnasked() const { return true; }
    // What is kept of the input when it cannot be stored: the form's caption, its task and its
    // typed texts (never a password).
    virtual InputRecovery::RecoveredInput RecoverableInput() const;
    // Asks about unsaved input (save, discard or go back); true when the window may close.
    bool SettleUnsavedInput();
    // The session's end settles the input with nobody to ask: stored, kept for the next start when
    // its save refuses it, or dropped when it was never confirmed. True when the form may close.
    bool SettleAtSessionEnd();
    // Closes without asking: what was typed is stored, or the person has answered for it.
    void CloseWithoutAsking();

    // The question a close asks over typed input.
    static MessageDialogSpec UnsavedInputDialog(const QString& title, const UnsavedInputQuestion& question);
    // The open windows holding unsaved input, but except.
    static QList<Window*> WithUnsavedInput(const QWidget* except = nullptr);
    // Asks each of them in turn; false when the person went back to one, which keeps its input (the
    // rest are not asked).
    static bool SettleAllUnsavedInput(const QWidget* except = nullptr);

signals:
    void windowOpened();
    void windowClosed();

protected:
    virtual void Open() {}
    // Return true to refuse the close.
    virtual bool CancelClose() { return false; }
    virtual void Close() {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    // What the question before a close names; asked only while HasUnsavedInput holds.
    virtual UnsavedInputQuestion DropQuestion() const;
    // The task the input belongs to, for what is kept of it; empty when it belongs to none.
    virtual QString InputTask() const { return {}; }

public:
    // Called before a menu bar shown by this window opens a menu.
    virtual void EnableMenuItems() {}

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    // Return or Enter presses the button marked "default", Escape the one marked "cancel".
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Placement {
        QPointer<QWidget> control; // controls may be deleted before their window
        Anchors anchors;
        QRect rect;    // geometry at the reference size
        QSize refSize; // window size when rect was recorded
    };
    void applyAnchors();
    Placement* placementOf(const QWidget* control);
    QList<Placement> m_placements;
    QPointer<QWidget> m_menuBar;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
    int m_topInset = 0;
    bool m_opened = false;
    bool m_closing = false;
    bool m_inputAnswered = false; // the person chose what happens to the typed input
};

} // namespace fw
