/*
 * Loads plug-in libraries and builds a dictionary of the functions they register. Load runs a
 * library's entry function with Resolve, the library asks that for services by name, and the
 * registration services lead back to the current host. Each record is flattened into lookup texts
 * such as "Serpent.__init", which the program's table later searches for. The link between the two
 * sides is a process-wide pointer to the current host, because the service functions carry no host
 * argument.
 */
#include "PluginHost.h"
#include "HostObject.h"
#include "HostString.h"

#include <QDir>
#include <QLibrary>

namespace fw {
namespace {

// The reference lets Load and the destructor assign the pointer through this one function.
PluginHost*& current() {
    static PluginHost* host = nullptr;
    return host;
}

// The signature is lost here, so the library must cast the pointer back to the exact type of the
// service before calling it.
template <class F> ArdvelsFunction entry(F f) {
    return reinterpret_cast<ArdvelsFunction>(f);
}

// The services below are plain functions that look up the host at each call. With no current host
// they do nothing or return a neutral value.
void announceVersion(int32_t version) {
    if (PluginHost* h = PluginHost::Current())
        h->AnnounceInterfaceVersion(version);
}
double hostVersion() {
    return PluginHost::Current() ? PluginHost::Current()->Version() : 0.0;
}
uint8_t isBuiltApplication() {
    return 1;
}
void registerClass(ArdvelsClassRecord* r) {
    if (PluginHost* h = PluginHost::Current())
        h->RegisterClass(r);
}
void registerControl(ArdvelsControlRecord* r) {
    if (PluginHost* h = PluginHost::Current())
        h->RegisterControl(r);
}
void registerFunction(ArdvelsMethodRecord* r) {
    if (PluginHost* h = PluginHost::Current())
        h->RegisterFunction(r);
}
ArdvelsFunction loadGlobalFunction(const char* className, const char* declaration) {
    PluginHost* h = PluginHost::Current();
    return h ? h->LoadGlobalFunction(className, declaration) : nullptr;
}

} // namespace

PluginHost::PluginHost(double version, QList<QByteArray> withheld)
    : m_version(version), m_withheld(std::move(withheld)) {}

PluginHost::~PluginHost() {
    // A host that loaded a library later has replaced this one and must stay current.
    if (current() == this)
        current() = nullptr;
}

QStringList PluginHost::StandardLibraries() {
    return {QStringLiteral("Cryptel"), QStringLiteral("Panesplit"), QStringLiteral("Regionkit"),
            QStringLiteral("Uidmint")};
}

bool PluginHost::Load(const QString& folder, const QString& name) {
    // A second call succeeds without running the entry function again. A failed library is not in
    // m_announced, so it can be tried again.
    if (IsLoaded(name))
        return true;
    auto library = std::make_unique<QLibrary>(QDir(folder).filePath(name));
    if (!library->load()) {
        m_loadErrors.insert(name, library->errorString());
        return false;
    }
    auto start = reinterpret_cast<ArdvelsPluginEntryFunction>(library->resolve(ARDVELS_PLUGIN_ENTRY_NAME));
    if (!start) {
        m_loadErrors.insert(name, library->errorString());
        return false;
    }
    // These three steps must precede start, since the library registers its members during that
    // call. The services need the current host, and each recorded member is stamped with
    // m_loading. The 0 marks the library as loaded even if it announces no version.
    current() = this;
    m_loading = name;
    m_announced.insert(name, 0);
    start(&PluginHost::Resolve);
    m_loading.clear();
    m_loadErrors.remove(name);
    m_libraries.push_back(std::move(library));
    return true;
}

bool PluginHost::LoadStandardLibraries(const QString& folder) {
    bool all = true;
    // Load stands first in the condition so that a failure does not stop the remaining libraries
    // from loading. Each failure then leaves its own error text.
    for (const QString& name : StandardLibraries())
        all = Load(folder, name) && all;
    return all;
}

void PluginHost::AnnounceInterfaceVersion(int32_t version) {
    // Ignored outside a running entry function, when there is no library to credit the version to.
    if (!m_loading.isEmpty())
        m_announced.insert(m_loading, version);
}

void PluginHost::Record(const QByteArray& text, ArdvelsFunction function, const ArdvelsClassRecord* cls,
                        const ArdvelsControlRecord* control) {
    // The first registration of a text wins, and a later duplicate is dropped. A withheld text
    // looks to callers just like one that was never registered.
    if (!function || m_withheld.contains(text) || m_members.contains(text))
        return;
    m_members.insert(text, PluginMember{m_loading, text, function, cls, control});
    m_order.append(text);
}

void PluginHost::RecordMembers(const QByteArray& owner, ArdvelsPropertyRecord* properties, intptr_t propertyCount,
                               ArdvelsMethodRecord* methods, intptr_t methodCount, ArdvelsEventRecord* events,
                               intptr_t eventCount, const ArdvelsClassRecord* cls,
                               const ArdvelsControlRecord* control) {
    const QByteArray prefix = owner + '.';
    for (intptr_t i = 0; methods && i < methodCount; ++i)
        if (methods[i].declaration)
            Record(prefix + methods[i].declaration, methods[i].function, cls, control);
    for (intptr_t i = 0; properties && i < propertyCount; ++i) {
        const ArdvelsPropertyRecord& p = properties[i];
        // Only accessor properties become members. Stored ones have no function and are reached
        // through their field offset.
        if (p.flags != ARDVELS_PROPERTY_ACCESSORS || !p.name)
            continue;
        // Property Position of WindowSplitter gives "WindowSplitter.Position.Get", and ".Set" as
        // well if it has a setter.
        if (p.getter != ARDVELS_NO_ACCESSOR)
            Record(prefix + p.name + ".Get", p.getter, cls, control);
        if (p.setter != ARDVELS_NO_ACCESSOR)
            Record(prefix + p.name + ".Set", p.setter, cls, control);
    }
    // The word is written back into the library's own record. Its key has the form that
    // PluginControl::SetEventHandler builds, owner, dot and declaration, so both sides must keep
    // the same text.
    for (intptr_t i = 0; events && i < eventCount; ++i)
        if (events[i].declaration)
            events[i].hostWord = HostObject::EventWord(prefix + events[i].declaration);
}

void PluginHost::RegisterClass(ArdvelsClassRecord* r) {
    if (!r || !r->name)
        return;
    const QByteArray name(r->name);
    // Written into the library's record to tell it where instance data starts in this host's
    // objects.
    r->dataOffset = HostObject::kDataOffset;
    m_classes.insert(name, r);
    Record(name + ".__init", r->constructor, r, nullptr);
    Record(name + ".__exit", r->destructor, r, nullptr);
    RecordMembers(name, r->properties, r->propertyCount, r->methods, r->methodCount, r->events, r->eventCount, r,
                  nullptr);
}

void PluginHost::RegisterControl(ArdvelsControlRecord* r) {
    if (!r || !r->name)
        return;
    const QByteArray name(r->name);
    r->dataOffset = HostObject::kDataOffset;
    m_controls.insert(name, r);
    // Controls get no "__init" or "__exit" member, because PluginControl runs their constructor
    // through the record's callbacks.
    RecordMembers(name, r->properties, r->propertyCount, r->methods, r->methodCount, r->events, r->eventCount, nullptr,
                  r);
}

void PluginHost::RegisterFunction(ArdvelsMethodRecord* r) {
    if (r && r->declaration)
        Record(QByteArray(r->declaration), r->function, nullptr, nullptr);
}

ArdvelsFunction PluginHost::LoadGlobalFunction(const char* className, const char* declaration) const {
    if (!declaration)
        return nullptr;
    QByteArray text(declaration);
    // Class "Serpent" with "FinishEncrypt() as String" looks up "Serpent.FinishEncrypt() as
    // String". A null or empty class name searches for a global function.
    if (className && *className)
        text = QByteArray(className) + '.' + text;
    return Find(text).function;
}

PluginHost* PluginHost::Current() {
    return current();
}

ArdvelsFunction PluginHost::Resolve(const char* serviceName) {
    if (!serviceName)
        return nullptr;
    // One map serves every host, since the entries are free or static functions and hold no host
    // of their own.
    static const QHash<QByteArray, ArdvelsFunction> core = {
        {ARDVELS_SERVICE_ANNOUNCE_VERSION, entry(&announceVersion)},
        {ARDVELS_SERVICE_HOST_VERSION, entry(&hostVersion)},
        {ARDVELS_SERVICE_IS_BUILT_APPLICATION, entry(&isBuiltApplication)},
        {ARDVELS_SERVICE_REGISTER_CLASS, entry(&registerClass)},
        {ARDVELS_SERVICE_REGISTER_CONTROL, entry(&registerControl)},
        {ARDVELS_SERVICE_REGISTER_FUNCTION, entry(&registerFunction)},
        {ARDVELS_SERVICE_BUILD_STRING, entry(&HostString::Build)},
        {ARDVELS_SERVICE_SET_STRING_ENCODING, entry(&HostString::SetEncoding)},
        {ARDVELS_SERVICE_LOCK_STRING, entry(&HostString::Lock)},
        {ARDVELS_SERVICE_UNLOCK_STRING, entry(&HostString::Unlock)},
        {ARDVELS_SERVICE_LOCK_OBJECT, entry(&HostObject::Lock)},
        {ARDVELS_SERVICE_UNLOCK_OBJECT, entry(&HostObject::Unlock)},
        {ARDVELS_SERVICE_LOAD_GLOBAL_FUNCTION, entry(&loadGlobalFunction)},
        {ARDVELS_SERVICE_EVENT_HANDLER, entry(&HostObject::EventHandler)},
        {ARDVELS_SERVICE_CONTROL_HANDLE, entry(&HostObject::ControlHandle)},
        {ARDVELS_SERVICE_SET_CONTROL_HANDLE, entry(&HostObject::SetControlHandle)},
        {ARDVELS_SERVICE_OBJECT_FOR_HANDLE, entry(&HostObject::ObjectForHandle)},
        {ARDVELS_SERVICE_GRAPHICS_CONTEXT, entry(&HostObject::GraphicsContext)},
        {ARDVELS_SERVICE_GRAPHICS_FOR_CONTEXT, entry(&HostObject::GraphicsForContext)},
    };
    // An unknown name yields a null pointer, which the library can test for.
    return core.value(QByteArray(serviceName));
}

} // namespace fw
