/*
 * Drives a cipher object that lives in a plug-in, through the functions bound in the program's
 * table. Construction happens in two steps: the host allocates the object from its class record,
 * then the plug-in's constructor receives key, key type, mode and optionally an IV. Data travels
 * in and out as host strings. If the object or a function is unavailable, calls return an empty
 * result, so the table must be bound before a cipher is made.
 */
#include "SerpentCipher.h"
#include "HostString.h"
#include "PluginEntryTable.h"

namespace fw {
namespace {
using Constructor = void (*)(ArdvelsObject*, ArdvelsString*, int32_t, int32_t);
using ConstructorWithIV = void (*)(ArdvelsObject*, ArdvelsString*, int32_t, int32_t, ArdvelsString*);
using Process = ArdvelsString* (*)(ArdvelsObject*, ArdvelsString*);
using Finish = ArdvelsString* (*)(ArdvelsObject*);
using IntegerResult = int32_t (*)(ArdvelsObject*);
} // namespace

void SerpentCipher::create() {
    const PluginMember& init = PluginEntries().Member(PluginEntry::SerpentInit);
    const PluginMember& exit = PluginEntries().Member(PluginEntry::SerpentExit);
    // The class record supplies the size of the instance data. Without it m_object stays empty,
    // which the constructors test next.
    if (init && init.classRecord)
        m_object = HostObject::Create(init.classRecord->dataSize, init.function, exit.function);
}

SerpentCipher::SerpentCipher(const QByteArray& key, int keyType, int mode) {
    create();
    auto f = PluginEntries().Function<Constructor>(PluginEntry::SerpentConstructor);
    if (!m_object || !f) {
        // Dropping the object turns a missing constructor into the same state as a failed
        // allocation, so later calls cannot use an object that never received its key.
        m_object = {};
        return;
    }
    const HostString k(key);
    f(m_object.Get(), k.Get(), keyType, mode);
}

SerpentCipher::SerpentCipher(const QByteArray& key, int keyType, int mode, const QByteArray& iv) {
    create();
    auto f = PluginEntries().Function<ConstructorWithIV>(PluginEntry::SerpentConstructorWithIV);
    if (!m_object || !f) {
        m_object = {};
        return;
    }
    const HostString k(key);
    const HostString v(iv);
    f(m_object.Get(), k.Get(), keyType, mode, v.Get());
}

HostString SerpentCipher::processString(PluginEntry entry, QByteArrayView data) {
    auto f = PluginEntries().Function<Process>(entry);
    if (!m_object || !f)
        return {};
    const HostObject held = m_object; // the object stays alive for the length of the call
    // The view need not be null-terminated, since its length is passed along.
    const HostString in = HostString::Adopt(HostString::Build(data.data(), int32_t(data.size())));
    return HostString::Adopt(f(held.Get(), in.Get()));
}

QByteArray SerpentCipher::process(PluginEntry entry, const QByteArray& data) {
    return processString(entry, data).Bytes();
}

HostString SerpentCipher::DecryptInPlace(QByteArrayView data) {
    // Runs the same plug-in member as Decrypt, but returns the host string itself instead of a
    // QByteArray.
    return processString(PluginEntry::SerpentDecrypt, data);
}

QByteArray SerpentCipher::finish(PluginEntry entry) {
    auto f = PluginEntries().Function<Finish>(entry);
    if (!m_object || !f)
        return {};
    // A second reference, as in processString, keeps the object alive until the plug-in returns.
    const HostObject held = m_object;
    return HostString::Adopt(f(held.Get())).Bytes();
}

QByteArray SerpentCipher::Encrypt(const QByteArray& data) {
    return process(PluginEntry::SerpentEncrypt, data);
}
QByteArray SerpentCipher::Decrypt(const QByteArray& data) {
    return process(PluginEntry::SerpentDecrypt, data);
}
QByteArray SerpentCipher::FinishEncrypt() {
    return finish(PluginEntry::SerpentFinishEncrypt);
}
QByteArray SerpentCipher::FinishDecrypt() {
    return finish(PluginEntry::SerpentFinishDecrypt);
}

int SerpentCipher::PaddingBlockSize() {
    auto f = PluginEntries().Function<IntegerResult>(PluginEntry::SerpentPaddingBlockSize);
    // 0 means that no object or function was available, so a caller should test for it before
    // dividing by the result.
    if (!m_object || !f)
        return 0;
    const HostObject held = m_object;
    return f(held.Get());
}

} // namespace fw
