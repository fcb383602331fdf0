/*
 * Locks a window's writing controls when the open database reports a reason for refusing writes.
 * Apply marks the title, makes text and spin fields read-only, and disables the other named
 * controls under an event filter that undoes later enabling.
 */
#include "mainwindow/ReadOnlyLock.h"

#include "app/store/DatabaseMethods.h"
#include "framework/Window.h"
#include "framework/database/Database.h"

#include <QAbstractSpinBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Windows enable their buttons as a row is chosen or a form fills; this keeps those that write off.
class KeepDisabled : public QObject {
public:
    using QObject::QObject;

protected:
    // Disabling the control here raises a second EnabledChange, but isEnabled() is false by then,
    // so the filter does not loop.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::EnabledChange)
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->isEnabled())
                w->setEnabled(false);
        return QObject::eventFilter(watched, e);
    }
};

// Text stays selectable and copyable; only typing is refused.
bool makeReadOnly(QWidget* control) {
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setReadOnly(true);
    else if (auto* text = qobject_cast<QTextEdit*>(control))
        text->setReadOnly(true);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->setReadOnly(true);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->setReadOnly(true);
    else
        return false;
    return true;
}

} // namespace

namespace ReadOnlyLock {

// With no database open this is false, so windows stay unlocked.
bool Active() {
    const fw::Database* db = DatabaseMethods::DB.get();
    return db && !db->WriteRefusal().isEmpty();
}

QString Title(const QString& title) {
    return Active() ? title + QStringLiteral(" (Read-Only)") : title;
}

// Call it once per window, after its controls exist: a second call would add the title suffix
// again.
void Apply(fw::Window& window, const QStringList& writingControls) {
    if (!Active())
        return;
    window.setWindowTitle(Title(window.windowTitle()));
    // Owned by the window, so the filter lives as long as the controls it watches.
    auto* keeper = new KeepDisabled(&window);
    for (const QString& name : writingControls) {
        // Names without a control are skipped, and text fields are done once read-only, since
        // disabling them would stop selection.
        QWidget* control = window.Control(name);
        if (!control || makeReadOnly(control))
            continue;
        control->setEnabled(false);
        control->installEventFilter(keeper);
    }
}

} // namespace ReadOnlyLock
