/*
 * Lets plug-in code call host services as ordinary methods although the host offers just a lookup
 * by name. Start stores the resolver, and each wrapper then asks for its service, casts the result
 * to the expected signature and calls it if it exists. Resolved entries are kept in a small fixed
 * array, so Start must come first and later calls rarely go back to the host.
 */
#pragma once
// A plug-in library's side of the host: the kept resolver and the service entries it handed out.
#include "framework/plugin/ArdvelsPlugin.h"

#include <cstring>

namespace ardvels_plugin {

// Each service is resolved on first use and kept; a name is asked for again only while the host
// gave none. A service the host lacks answers 0, false, 0.0 or a null string, or does nothing.
class PluginServices {
public:
    void Start(ArdvelsHostResolver resolver) {
        m_resolver = resolver;
        // Forgets entries obtained from an earlier resolver, so they are looked up again through
        // the new one.
        m_count = 0;
    }

    // The cast is unchecked: F must match the signature the host gave the service, including the
    // widths of its integers.
    template <class F> F Service(const char* name) { return reinterpret_cast<F>(Resolve(name)); }

    void AnnounceInterfaceVersion(int32_t version) {
        if (auto f = Service<void (*)(int32_t)>(ARDVELS_SERVICE_ANNOUNCE_VERSION))
            f(version);
    }
    double HostVersion() {
        auto f = Service<double (*)()>(ARDVELS_SERVICE_HOST_VERSION);
        return f ? f() : 0.0;
    }
    bool RegisterClass(ArdvelsClassRecord* record) {
        auto f = Service<void (*)(ArdvelsClassRecord*)>(ARDVELS_SERVICE_REGISTER_CLASS);
        if (f)
            f(record);
        // Tells whether the service exists, not whether the host accepted the record.
        return f != nullptr;
    }
    void RegisterControl(ArdvelsControlRecord* record) {
        if (auto f = Service<void (*)(ArdvelsControlRecord*)>(ARDVELS_SERVICE_REGISTER_CONTROL))
            f(record);
    }
    void RegisterFunction(ArdvelsMethodRecord* record) {
        if (auto f = Service<void (*)(ArdvelsMethodRecord*)>(ARDVELS_SERVICE_REGISTER_FUNCTION))
            f(record);
    }
    ArdvelsString* BuildString(const char* bytes, int32_t count) {
        auto f = Service<ArdvelsString* (*)(const char*, int32_t)>(ARDVELS_SERVICE_BUILD_STRING);
        return f ? f(bytes, count) : nullptr;
    }
    void SetStringEncoding(ArdvelsString* s, uint32_t encoding) {
        if (auto f = Service<void (*)(ArdvelsString*, uint32_t)>(ARDVELS_SERVICE_SET_STRING_ENCODING))
            f(s, encoding);
    }
    void LockString(ArdvelsString* s) {
        if (auto f = Service<void (*)(ArdvelsString*)>(ARDVELS_SERVICE_LOCK_STRING))
            f(s);
    }
    void UnlockString(ArdvelsString* s) {
        if (auto f = Service<void (*)(ArdvelsString*)>(ARDVELS_SERVICE_UNLOCK_STRING))
            f(s);
    }
    void LockObject(ArdvelsObject* o) {
        if (auto f = Service<void (*)(ArdvelsObject*)>(ARDVELS_SERVICE_LOCK_OBJECT))
            f(o);
    }
    void UnlockObject(ArdvelsObject* o) {
        if (auto f = Service<void (*)(ArdvelsObject*)>(ARDVELS_SERVICE_UNLOCK_OBJECT))
            f(o);
    }

private:
    ArdvelsFunction Resolve(const char* name) {
        // Names are compared by content, so equal names at different addresses share one entry.
        for (int i = 0; i < m_count; ++i)
            if (std::strcmp(m_cache[i].name, name) == 0)
                return m_cache[i].entry;
        if (!m_resolver)
            return nullptr;
        ArdvelsFunction entry = m_resolver(name);
        // A null result is not stored, which leaves room for a later answer. Once 40 entries are
        // held, further services still work but are resolved at every call.
        if (entry && m_count < kCacheSize)
            m_cache[m_count++] = {name, entry};
        return entry;
    }

    static constexpr int kCacheSize = 40;
    struct Cached {
        // Just the pointer is kept, so a name passed to Service must outlive this object, as a
        // string literal does.
        const char* name;
        ArdvelsFunction entry;
    };
    ArdvelsHostResolver m_resolver = nullptr;
    Cached m_cache[kCacheSize] = {};
    int m_count = 0;
};

} // namespace ardvels_plugin
