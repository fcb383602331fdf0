/*
 * Allocates and reference-counts the objects that plug-in libraries see only as opaque pointers.
 * Create makes one block holding the header and the library's zeroed instance data, and its first
 * reference belongs to the returned handle. Handles add and drop references through Lock and
 * Unlock, the same functions libraries are given, so both sides share one count. When it reaches
 * zero, the library's destructor runs before the block is freed. Event handlers are stored and
 * found by the number EventWord assigns to a declaration.
 */
#include "HostObject.h"

#include <QList>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

namespace fw {
namespace {
std::atomic<int> liveObjects{0};
constexpr std::align_val_t kAlignment{alignof(std::max_align_t)};
// The header must end before the instance data begins, or the library's writes would overwrite it.
// The offset is also a multiple of the strictest standard alignment, so any ordinary field type
// can start the data.
static_assert(sizeof(ArdvelsObject) <= size_t(HostObject::kDataOffset));
static_assert(HostObject::kDataOffset % alignof(std::max_align_t) == 0);
} // namespace

HostObject HostObject::Create(intptr_t dataSize, ArdvelsFunction constructor, ArdvelsFunction destructor) {
    if (dataSize < 0)
        dataSize = 0;
    // With a dataSize of 24 the block is 128 + 24 = 152 bytes, and the library's data starts at
    // byte 128.
    const size_t total = size_t(kDataOffset + dataSize);
    void* memory = ::operator new(total, kAlignment);
    std::memset(memory, 0, total);
    auto* object = new (memory) ArdvelsObject;
    object->dataSize = dataSize;
    object->destructor = reinterpret_cast<void (*)(ArdvelsObject*)>(destructor);
    ++liveObjects;
    // The handle takes the initial reference before the constructor runs, so a constructor that
    // locks and unlocks the object goes from 1 to 2 and back without destroying it.
    HostObject h = Adopt(object);
    if (constructor)
        reinterpret_cast<void (*)(ArdvelsObject*)>(constructor)(object);
    return h;
}

HostObject HostObject::ForNative(QObject* native) {
    HostObject h = Create(0, nullptr, nullptr);
    h.SetNative(native);
    return h;
}

HostObject HostObject::Adopt(ArdvelsObject* object) {
    HostObject h;
    h.m_object = object;
    return h;
}

HostObject::HostObject(const HostObject& other) : m_object(other.m_object) {
    Lock(m_object);
}

HostObject& HostObject::operator=(const HostObject& other) {
    if (this != &other) {
        // The new reference comes first: releasing the old object may run a destructor that drops
        // other references to the new one.
        Lock(other.m_object);
        Unlock(m_object);
        m_object = other.m_object;
    }
    return *this;
}

HostObject::HostObject(HostObject&& other) noexcept : m_object(other.m_object) {
    other.m_object = nullptr;
}

HostObject& HostObject::operator=(HostObject&& other) noexcept {
    if (this != &other) {
        Unlock(m_object);
        m_object = other.m_object;
        other.m_object = nullptr;
    }
    return *this;
}

HostObject::~HostObject() {
    Unlock(m_object);
}

void HostObject::SetNative(QObject* native) {
    if (m_object)
        m_object->native = native;
}

// Files the handler under the key that EventHandler later looks up; a null handler removes the
// entry, so the lookup gives null again.
void HostObject::SetEventHandler(const QByteArray& declaration, ArdvelsFunction handler) {
    if (!m_object)
        return;
    if (handler)
        m_object->handlers.insert(EventWord(declaration), handler);
    else
        m_object->handlers.remove(EventWord(declaration));
}

// Words are list positions plus one: the first declaration gets 1, the second 2, and a repeated
// text gets its earlier word. Entries must never be removed or reordered, since libraries keep
// these numbers.
intptr_t HostObject::EventWord(const QByteArray& declaration) {
    static QList<QByteArray> events;
    qsizetype i = events.indexOf(declaration);
    if (i < 0) {
        events.append(declaration);
        i = events.size() - 1;
    }
    return intptr_t(i + 1);
}

void* HostObject::DataOf(ArdvelsObject* object) {
    return object ? reinterpret_cast<unsigned char*>(object) + kDataOffset : nullptr;
}

int HostObject::LiveCount() {
    return liveObjects;
}

void HostObject::Lock(ArdvelsObject* object) {
    if (object)
        ++object->refCount;
}

void HostObject::Unlock(ArdvelsObject* object) {
    if (!object || --object->refCount > 0 || object->dying)
        return;
    // A destructor that locks and unlocks the object must not free it a second time.
    object->dying = true;
    // The library's destructor runs while the header and instance data are still intact.
    if (object->destructor)
        object->destructor(object);
    // The header was built by placement new, so it is destroyed explicitly, and the memory goes
    // back with the alignment it was allocated with.
    object->~ArdvelsObject();
    ::operator delete(object, kAlignment);
    --liveObjects;
}

ArdvelsFunction HostObject::EventHandler(ArdvelsObject* object, intptr_t hostWord) {
    return object ? object->handlers.value(hostWord) : nullptr;
}

void* HostObject::ControlHandle(ArdvelsObject* control) {
    return control ? control->native.data() : nullptr;
}

// The pointer must have been a QObject* when it became void*, because the cast back adjusts
// nothing. QPointer then reads as null once the widget is destroyed.
void HostObject::SetControlHandle(ArdvelsObject* control, void* widget) {
    if (control)
        control->native = static_cast<QObject*>(widget);
}

ArdvelsObject* HostObject::ObjectForHandle(void* native) {
    if (!native)
        return nullptr;
    HostObject h = ForNative(static_cast<QObject*>(native));
    ArdvelsObject* object = h.m_object;
    h.m_object = nullptr; // the reference passes to the caller
    return object;
}

void* HostObject::GraphicsContext(ArdvelsObject* graphics) {
    return graphics ? graphics->context : nullptr;
}

// Unlike ObjectForHandle, a null argument still yields an object, with a null context. The painter
// is a plain pointer, neither owned nor tracked.
ArdvelsObject* HostObject::GraphicsForContext(void* painter) {
    HostObject h = Create(0, nullptr, nullptr);
    h.m_object->context = painter;
    ArdvelsObject* object = h.m_object;
    h.m_object = nullptr;
    return object;
}

} // namespace fw
