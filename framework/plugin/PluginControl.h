#pragma once
#include "framework/plugin/HostObject.h"

#include <QObject>
#include <QWidget>
#include <optional>

namespace fw {

// A control of a plug-in library, made through its registration: the host allocates its instance
// data, runs the control's constructor (which hands over the widget that draws it), places the
// widget in its parent at the registered default size and opens it before it is first shown.
// The widget belongs to its window; when it goes, the control closes and this object is deleted
// later. Deleting this object deletes the widget.
class PluginControl : public QObject {
    Q_OBJECT
public:
    PluginControl(const ArdvelsControlRecord* record, QWidget* parent);
    ~PluginControl() override;

    bool IsValid() const { return Widget() != nullptr; }
    QWidget* Widget() const;
    const HostObject& Object() const { return m_object; }
    const ArdvelsControlRecord* Record() const { return m_record; }

    // A stored setting of the control ("MinBeforeArea", "DockBefore"...): its field in the
    // instance data, kept in step with the widget's property of the same name.
    bool SetSetting(const QByteArray& name, int value);
    std::optional<int> Setting(const QByteArray& name) const;

    // declaration: the event as registered, "Docked(before as Boolean)". Takes effect when the
    // control opens.
    void SetEventHandler(const QByteArray& declaration, ArdvelsFunction handler);

    // The control has been placed in its window; runs once, at the latest when it is first shown.
    virtual void OpenControl();
    bool IsOpen() const { return m_opened; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const ArdvelsPropertyRecord* storedProperty(const QByteArray& name) const;
    void closeControl();

    const ArdvelsControlRecord* m_record;
    HostObject m_object;
    bool m_opened = false;
    bool m_closed = false;
};

} // namespace fw
