/*
 * Builds, counts and frees the strings exchanged with plug-in libraries, and converts them to and
 * from Qt text. Build returns a string with one reference, which a handle owns; copies add a
 * reference, moves transfer it, and the last Unlock frees buffer and header together. A null
 * string is valid throughout and reads as empty.
 */
#include "HostString.h"

#include <atomic>
#include <cstring>
#include <new>

namespace fw {
namespace {
std::atomic<int> liveStrings{0};
} // namespace

ArdvelsString* HostString::Build(const char* bytes, int32_t count) {
    if (count < 0)
        count = 0;
    auto* s = new (std::nothrow) ArdvelsString{};
    if (!s)
        return nullptr;
    // Two extra bytes hold the length byte and the closing zero: "abc" takes 5 bytes, stored as 3,
    // a, b, c, 0.
    s->bufferSize = count + 2;
    s->buffer = new (std::nothrow) unsigned char[size_t(count) + 2];
    // Without a buffer the header is freed too, and the live count is untouched because it rises
    // only on success.
    if (!s->buffer) {
        delete s;
        return nullptr;
    }
    // A 300-byte string stores 255 here, so readers must use the length field, which holds 300.
    s->buffer[0] = static_cast<unsigned char>(count > 255 ? 255 : count);
    if (count > 0 && bytes)
        std::memcpy(s->buffer + 1, bytes, size_t(count));
    s->buffer[count + 1] = 0;
    s->length = count;
    s->refCount = 1;
    s->encoding = ARDVELS_ENCODING_NONE;
    ++liveStrings;
    return s;
}

void HostString::SetEncoding(ArdvelsString* s, uint32_t encoding) {
    if (s)
        s->encoding = encoding;
}

void HostString::Lock(ArdvelsString* s) {
    if (s)
        ++s->refCount;
}

void HostString::Unlock(ArdvelsString* s) {
    if (!s || --s->refCount > 0)
        return;
    delete[] s->buffer;
    delete s;
    --liveStrings;
}

int HostString::LiveCount() {
    return liveStrings;
}

HostString::HostString(const QByteArray& bytes, uint32_t encoding)
    : m_string(Build(bytes.constData(), int32_t(bytes.size()))) {
    SetEncoding(m_string, encoding);
}

HostString HostString::Adopt(ArdvelsString* s) {
    HostString h;
    h.m_string = s;
    return h;
}

HostString HostString::FromText(const QString& text) {
    return HostString(text.toUtf8(), ARDVELS_ENCODING_UTF8);
}

HostString::HostString(const HostString& other) : m_string(other.m_string) {
    Lock(m_string);
}

HostString& HostString::operator=(const HostString& other) {
    if (this != &other) {
        // Locked before the old string is released, so the count covers this handle before
        // anything can be freed.
        Lock(other.m_string);
        Unlock(m_string);
        m_string = other.m_string;
    }
    return *this;
}

HostString::HostString(HostString&& other) noexcept : m_string(other.m_string) {
    other.m_string = nullptr;
}

HostString& HostString::operator=(HostString&& other) noexcept {
    if (this != &other) {
        Unlock(m_string);
        m_string = other.m_string;
        other.m_string = nullptr;
    }
    return *this;
}

HostString::~HostString() {
    Unlock(m_string);
}

// Makes a deep copy, which stays valid after the string is released; the stored length decides its
// size, so embedded zeros survive.
QByteArray HostString::Bytes() const {
    return QByteArray(ArdvelsStringBytes(m_string), ArdvelsStringLength(m_string));
}

QString HostString::Text() const {
    const QByteArray b = Bytes();
    // Two bytes make one QChar in the machine's own byte order; 5 bytes give 2 characters and the
    // odd last byte is dropped.
    if (Encoding() == ARDVELS_ENCODING_UTF16) {
        // The buffer's bytes start at an odd address: copy instead of reading them in place.
        QString text(b.size() / 2, Qt::Uninitialized);
        std::memcpy(text.data(), b.constData(), size_t(text.size()) * 2);
        return text;
    }
    return QString::fromUtf8(b);
}

} // namespace fw
