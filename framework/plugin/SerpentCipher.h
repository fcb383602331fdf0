#pragma once
#include "framework/plugin/HostObject.h"
#include "framework/plugin/HostString.h"

#include <QByteArray>

namespace fw {

enum class PluginEntry : int;

// A Serpent object of the cipher library, reached through the program's table of plug-in members.
// Without the bound class every call answers an empty string (the program refuses to start then).
class SerpentCipher {
public:
    // keyType: 0 builds the encrypt key, 1 the decrypt key, 2 both. mode: 1 ECB, 2 CBC.
    SerpentCipher(const QByteArray& key, int keyType, int mode);
    SerpentCipher(const QByteArray& key, int keyType, int mode, const QByteArray& iv);

    bool IsValid() const { return bool(m_object); }
    // Whole blocks only; up to 15 bytes stay pending for the Finish call.
    QByteArray Encrypt(const QByteArray& data);
    QByteArray Decrypt(const QByteArray& data);
    // Decrypt, the result left in the plug-in's string for the caller to read in place.
    HostString DecryptInPlace(QByteArrayView data);
    // The pending bytes, unchanged.
    QByteArray FinishEncrypt();
    QByteArray FinishDecrypt();
    int PaddingBlockSize();

private:
    void create();
    QByteArray process(PluginEntry entry, const QByteArray& data);
    HostString processString(PluginEntry entry, QByteArrayView data);
    QByteArray finish(PluginEntry entry);

    HostObject m_object;
};

} // namespace fw
