#pragma once
#include "framework/plugin/ArdvelsPlugin.h"

#include <QByteArray>
#include <QString>

namespace fw {

// Holds one reference to a host string. Plug-in members return new strings whose reference
// passes to the caller: Adopt takes it over without adding one.
class HostString {
public:
    HostString() = default;
    explicit HostString(const QByteArray& bytes, uint32_t encoding = ARDVELS_ENCODING_NONE);
    static HostString Adopt(ArdvelsString* s);
    static HostString FromText(const QString& text); // UTF-8 bytes, marked UTF-8

    HostString(const HostString& other);
    HostString& operator=(const HostString& other);
    HostString(HostString&& other) noexcept;
    HostString& operator=(HostString&& other) noexcept;
    ~HostString();

    ArdvelsString* Get() const { return m_string; }
    QByteArray Bytes() const;
    // The bytes where they are, valid while this string lives.
    QByteArrayView View() const { return QByteArrayView(ArdvelsStringBytes(m_string), ArdvelsStringLength(m_string)); }
    // The text as its encoding says; bytes without an encoding are read as UTF-8.
    QString Text() const;
    uint32_t Encoding() const { return m_string ? m_string->encoding : ARDVELS_ENCODING_NONE; }
    int RefCount() const { return m_string ? m_string->refCount : 0; }

    // The host's string services, as handed to libraries.
    static ArdvelsString* Build(const char* bytes, int32_t count);
    static void SetEncoding(ArdvelsString* s, uint32_t encoding);
    static void Lock(ArdvelsString* s);
    static void Unlock(ArdvelsString* s);
    // Strings alive now, for leak checks.
    static int LiveCount();

private:
    ArdvelsString* m_string = nullptr;
};

} // namespace fw
