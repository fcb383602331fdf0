#pragma once
#include "framework/plugin/ArdvelsPlugin.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointer>

// The host's object: this header, then the library's instance data at HostObject::kDataOffset.
struct ArdvelsObject {
    int32_t refCount = 1;
    bool dying = false;
    void (*destructor)(ArdvelsObject*) = nullptr;
    intptr_t dataSize = 0;
    QPointer<QObject> native;                  // what a control or window object stands for: its widget
    void* context = nullptr;                   // what a graphics object draws with: its QPainter
    QPointer<QObject> user;                    // the host's wrapper that handles a control's events
    QHash<intptr_t, ArdvelsFunction> handlers; // event host word -> the user's handler
};

namespace fw {

// Holds one reference to a host object; copying adds one, so a copy held for the length of a
// call keeps the object alive through it. The last reference runs the destructor.
class HostObject {
public:
    static constexpr intptr_t kDataOffset = 128;

    HostObject() = default;
    // Zeroed instance data of dataSize bytes; runs the class's argument-less constructor.
    static HostObject Create(intptr_t dataSize, ArdvelsFunction constructor, ArdvelsFunction destructor);
    // An object standing for a control or window of ours, handed to a member.
    static HostObject ForNative(QObject* native);
    static HostObject Adopt(ArdvelsObject* object); // takes over a reference handed back by a member

    HostObject(const HostObject& other);
    HostObject& operator=(const HostObject& other);
    HostObject(HostObject&& other) noexcept;
    HostObject& operator=(HostObject&& other) noexcept;
    ~HostObject();

    ArdvelsObject* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }
    void* Data() const { return DataOf(m_object); }
    int RefCount() const { return m_object ? m_object->refCount : 0; }
    QObject* Native() const { return m_object ? m_object->native.data() : nullptr; }
    void SetNative(QObject* native);
    // declaration: the event's lookup text, "WindowSplitter.Docked(before as Boolean)".
    void SetEventHandler(const QByteArray& declaration, ArdvelsFunction handler);

    // The host word of an event: one per lookup text, never 0.
    static intptr_t EventWord(const QByteArray& declaration);
    static void* DataOf(ArdvelsObject* object);
    static int LiveCount();

    // Object services, as handed to libraries.
    static void Lock(ArdvelsObject* object);
    static void Unlock(ArdvelsObject* object);
    static ArdvelsFunction EventHandler(ArdvelsObject* object, intptr_t hostWord);
    static void* ControlHandle(ArdvelsObject* control);
    static void SetControlHandle(ArdvelsObject* control, void* widget);
    static ArdvelsObject* ObjectForHandle(void* native);
    static void* GraphicsContext(ArdvelsObject* graphics);
    static ArdvelsObject* GraphicsForContext(void* painter);

private:
    ArdvelsObject* m_object = nullptr;
};

} // namespace fw
