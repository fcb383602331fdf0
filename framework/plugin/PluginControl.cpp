/*
 * Ties three lifetimes together: the plug-in's instance data, the Qt widget its constructor
 * supplies, and this wrapper object. Construction allocates the instance, runs the constructor
 * callback, then adopts the widget. The first Show event or an explicit call opens the control,
 * and the widget's destruction or this object's destructor closes it. Settings live in the
 * instance data at registered offsets and are mirrored to widget properties.
 */
#include "PluginControl.h"

#include <QEvent>
#include <QMetaProperty>
#include <cstring>

namespace fw {

PluginControl::PluginControl(const ArdvelsControlRecord* record, QWidget* parent) : m_record(record) {
    // Without a record the object stays inert: opening, closing, settings and event handlers each
    // stop at their own test of m_record. It takes the parent as owner here, since there is no
    // widget whose destruction could delete it.
    if (!record) {
        setParent(parent);
        return;
    }
    // No init or exit function is passed, because a control is constructed through its callbacks.
    // That callback must run before Widget() is asked, as it supplies the widget.
    m_object = HostObject::Create(record->dataSize, nullptr, nullptr);
    if (record->callbacks && record->callbacks->constructor)
        record->callbacks->constructor(m_object.Get());
    QWidget* widget = Widget();
    if (!widget) {
        setParent(parent);
        return;
    }
    m_object.Get()->user = this;
    widget->setParent(parent);
    widget->resize(int(record->defaultWidth), int(record->defaultHeight));
    widget->installEventFilter(this);
    // Deletion is deferred because this runs inside the widget's own destroyed signal.
    connect(widget, &QObject::destroyed, this, [this] {
        closeControl();
        deleteLater();
    });
}

PluginControl::~PluginControl() {
    // Disconnecting first keeps the deletion below from calling back into this half-destroyed
    // object. The close callback then runs while the widget still exists.
    QWidget* widget = Widget();
    if (widget)
        disconnect(widget, nullptr, this, nullptr);
    closeControl();
    // Deleted on its own while the widget lives: the widget goes with it.
    delete widget;
}

QWidget* PluginControl::Widget() const {
    return qobject_cast<QWidget*>(m_object.Native());
}

void PluginControl::OpenControl() {
    // A closed control cannot be opened again. The flag is set before the callback, so a Show
    // event raised during the callback does not open it a second time.
    if (m_opened || m_closed || !m_record)
        return;
    m_opened = true;
    if (m_record->callbacks && m_record->callbacks->open)
        m_record->callbacks->open(m_object.Get());
}

void PluginControl::closeControl() {
    // Reached from both the widget's destruction and the destructor, so the flag lets the callback
    // run once. It does not depend on the control having been opened.
    if (m_closed || !m_record)
        return;
    m_closed = true;
    if (m_record->callbacks && m_record->callbacks->close)
        m_record->callbacks->close(m_object.Get());
}

bool PluginControl::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees Show before the widget handles it, so the control is open by then. The event
    // itself is passed on.
    if (watched == Widget() && event->type() == QEvent::Show)
        OpenControl();
    return QObject::eventFilter(watched, event);
}

const ArdvelsPropertyRecord* PluginControl::storedProperty(const QByteArray& name) const {
    if (!m_record || !m_record->properties)
        return nullptr;
    for (intptr_t i = 0; i < m_record->propertyCount; ++i) {
        const ArdvelsPropertyRecord& p = m_record->properties[i];
        // Properties with accessors are skipped, since callers use the result's fieldOffset to
        // reach a stored field.
        if (p.name && name == p.name && p.flags != ARDVELS_PROPERTY_ACCESSORS)
            return &p;
    }
    return nullptr;
}

bool PluginControl::SetSetting(const QByteArray& name, int value) {
    const ArdvelsPropertyRecord* p = storedProperty(name);
    if (!p || !m_object)
        return false;
    auto* field = static_cast<unsigned char*>(m_object.Data()) + p->fieldOffset;
    // A Boolean field is one byte and other settings are written as four. Writing four bytes to a
    // Boolean would overwrite the fields after it. A value of 5 is stored as 1 in a Boolean and as
    // 5 elsewhere.
    const bool boolean = p->type && std::strcmp(p->type, "Boolean") == 0;
    if (boolean) {
        *field = value ? 1 : 0;
    } else {
        const int32_t v = value;
        std::memcpy(field, &v, sizeof v);
    }
    // setProperty on an undeclared name would create a dynamic property, so the declaration is
    // checked first.
    if (QWidget* widget = Widget(); widget && widget->metaObject()->indexOfProperty(name.constData()) >= 0)
        widget->setProperty(name.constData(), boolean ? QVariant(value != 0) : QVariant(value));
    return true;
}

std::optional<int> PluginControl::Setting(const QByteArray& name) const {
    const ArdvelsPropertyRecord* p = storedProperty(name);
    if (!p || !m_object)
        return std::nullopt;
    // The widget may change a setting itself; its own value is the current one.
    if (QWidget* widget = Widget(); widget && widget->metaObject()->indexOfProperty(name.constData()) >= 0)
        return widget->property(name.constData()).toInt();
    const auto* field = static_cast<const unsigned char*>(m_object.Data()) + p->fieldOffset;
    if (p->type && std::strcmp(p->type, "Boolean") == 0)
        return *field != 0 ? 1 : 0;
    int32_t v;
    // memcpy reads the field without assuming that its offset is aligned for an int32_t.
    std::memcpy(&v, field, sizeof v);
    return v;
}

void PluginControl::SetEventHandler(const QByteArray& declaration, ArdvelsFunction handler) {
    if (m_record && m_record->name)
        m_object.SetEventHandler(QByteArray(m_record->name) + '.' + declaration, handler);
}

} // namespace fw
