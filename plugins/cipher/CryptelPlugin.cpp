// Registration of the Serpent class with the host. The Serpent object lives in the instance data;
// the glue only converts host strings to bytes and back.
#include "framework/plugin/PluginServices.h"
#include "plugins/cipher/Serpent.h"

#include <iterator>
#include <new>
#include <type_traits>

namespace {

// ArdvelsPluginEntry calls Start on this object before it registers the class.
ardvels_plugin::PluginServices services;

// This is an overlay on memory the host hands out, so it has no constructor that could run. The
// cipher member is raw storage until Serpent_DefaultConstructor creates the object in it.
struct SerpentData {
    alignas(Serpent) unsigned char cipher[sizeof(Serpent)];
    ArdvelsString* ivText; // CBC only: the IV as 32 upper-case hexadecimal digits, owned by the object
    int32_t mode;
};
// Trivial copying lets a constructor replace the cipher by plain assignment; trivial destruction
// is why Serpent_Destructor has only the IV string to give back.
static_assert(std::is_trivially_copyable_v<Serpent> && std::is_trivially_destructible_v<Serpent>,
              "the instance data holds the cipher as plain bytes");
// The class record declares the instance data's size as the library always has.
constexpr intptr_t kSerpentDataSize = 1356;
static_assert(sizeof(SerpentData) <= kSerpentDataSize, "SerpentData must fit the declared instance data");

ArdvelsClassRecord* serpentClass();

// The offset is read from the class record at each call and not cached, so the value standing
// there at that moment counts.
SerpentData* data(ArdvelsObject* o) {
    return reinterpret_cast<SerpentData*>(reinterpret_cast<unsigned char*>(o) + serpentClass()->dataOffset);
}
// The storage is declared as unsigned char, so launder is needed to reach the Serpent that
// placement new made in it.
Serpent* cipher(ArdvelsObject* o) {
    return std::launder(reinterpret_cast<Serpent*>(data(o)->cipher));
}

// Makes a copy of its own. A null string does arrive here: Serpent_Constructor passes one as the
// IV, and mode 2 reads it.
QByteArray bytes(ArdvelsString* s) {
    return QByteArray(ArdvelsStringBytes(s), ArdvelsStringLength(s));
}
ArdvelsString* result(const QByteArray& b) {
    return services.BuildString(b.constData(), int32_t(b.size()));
}

// The memory holds nothing usable yet, so ivText is set without releasing anything. It must be
// null before a declared constructor runs, because that one unlocks whatever ivText holds.
void Serpent_DefaultConstructor(ArdvelsObject* o) {
    SerpentData* d = data(o);
    new (d->cipher) Serpent();
    d->ivText = nullptr;
    d->mode = 1;
}

// An object that was never set to CBC passes null to UnlockString here.
void Serpent_Destructor(ArdvelsObject* o) {
    SerpentData* d = data(o);
    services.UnlockString(d->ivText);
    d->ivText = nullptr;
}

// Can run again on an object already in use: the old IV text is released first, then the cipher is
// replaced whole, so pending bytes and chaining start afresh.
void Serpent_Constructor2(ArdvelsObject* o, ArdvelsString* key, int32_t keyType, int32_t mode, ArdvelsString* iv) {
    SerpentData* d = data(o);
    // Same rule as in the Serpent constructor, so d->mode and the cipher's own mode agree; mode 3,
    // for example, becomes 1 in both.
    const int settled = (mode == 1 || mode == 2) ? mode : 1;
    services.UnlockString(d->ivText);
    d->ivText = nullptr;
    QByteArray ivBytes;
    if (settled == 2) {
        ivBytes = bytes(iv);
        // A 20-byte IV is cut to its first 16 bytes. A 5-byte one is recorded as 32 zeros, which
        // matches the block that Serpent then starts chaining from.
        const QByteArray first = ivBytes.size() >= 16 ? ivBytes.left(16) : QByteArray(16, '\0');
        const QByteArray hex = first.toHex().toUpper();
        d->ivText = services.BuildString(hex.constData(), int32_t(hex.size()));
    }
    *cipher(o) = Serpent(bytes(key), keyType, settled, ivBytes);
    d->mode = settled;
}

void Serpent_Constructor(ArdvelsObject* o, ArdvelsString* key, int32_t keyType, int32_t mode) {
    Serpent_Constructor2(o, key, keyType, mode, nullptr);
}

// Every stored field passes through here: the blocks go straight from the host's string into the
// one returned, with no copy on the way.
ArdvelsString* processed(ArdvelsObject* o, ArdvelsString* d, bool encrypt) {
    Serpent* c = cipher(o);
    const qsizetype n = ArdvelsStringLength(d);
    // The size must be asked for before ProcessInto, which changes the pending count the size is
    // worked out from.
    ArdvelsString* out = services.BuildString(nullptr, int32_t(c->OutputSize(n, encrypt)));
    // A result of length 0 is no failure: the call below still has to add the input to the pending
    // bytes.
    if (!out || (out->length > 0 && !out->buffer))
        return out;
    c->ProcessInto(ArdvelsStringBytes(d), n, encrypt, reinterpret_cast<char*>(out->buffer + 1));
    return out;
}

ArdvelsString* Serpent_Encrypt(ArdvelsObject* o, ArdvelsString* d) {
    return processed(o, d, true);
}
ArdvelsString* Serpent_Decrypt(ArdvelsObject* o, ArdvelsString* d) {
    return processed(o, d, false);
}
ArdvelsString* Serpent_FinishEncrypt(ArdvelsObject* o) {
    return result(cipher(o)->FinishEncrypt());
}
ArdvelsString* Serpent_FinishDecrypt(ArdvelsObject* o) {
    return result(cipher(o)->FinishDecrypt());
}
int32_t Serpent_GetPadBlockSize(ArdvelsObject* o) {
    return cipher(o)->PaddingBlockSize();
}

// The cast drops the signature, so the compiler cannot check a function against the declaration
// text beside it in SerpentMethods. Both have to be changed together.
template <class F> ArdvelsFunction fn(F f) {
    return reinterpret_cast<ArdvelsFunction>(f);
}

// Each function takes the object first, then the declared parameters in the order of its text.
ArdvelsMethodRecord SerpentMethods[] = {
    {fn(&Serpent_Constructor), nullptr, "Serpent(key as String,keyType as Integer,mode as Integer)"},
    {fn(&Serpent_Constructor2), nullptr, "Serpent(key as String,keyType as Integer,mode as Integer,iv as String)"},
    {fn(&Serpent_Encrypt), nullptr, "Encrypt(data as String) as String"},
    {fn(&Serpent_Decrypt), nullptr, "Decrypt(data as String) as String"},
    {fn(&Serpent_FinishEncrypt), nullptr, "FinishEncrypt() as String"},
    {fn(&Serpent_FinishDecrypt), nullptr, "FinishDecrypt() as String"},
    {fn(&Serpent_GetPadBlockSize), nullptr, "PaddingBlockSize() as Integer"},
};

// The record is a static local, so data() and the registration work on the same one, and its
// address stays valid after the entry function returns.
ArdvelsClassRecord* serpentClass() {
    static ArdvelsClassRecord SerpentClass = {
        6,
        "Serpent",
        nullptr,
        kSerpentDataSize,
        0,
        fn(&Serpent_DefaultConstructor),
        fn(&Serpent_Destructor),
        nullptr,
        0,
        SerpentMethods,
        std::size(SerpentMethods),
        nullptr,
        0,
        0,
        0,
        "IEncryptionAlgorithm",
        {},
    };
    return &SerpentClass;
}

} // namespace

extern "C" ARDVELS_PLUGIN_EXPORT void ArdvelsPluginEntry(ArdvelsHostResolver resolver) {
    services.Start(resolver);
    services.AnnounceInterfaceVersion(6);
    for (const char* name : {ARDVELS_SERVICE_BUILD_STRING, ARDVELS_SERVICE_LOCK_STRING, ARDVELS_SERVICE_UNLOCK_STRING})
        services.Service<ArdvelsFunction>(name);
    // A host that reports a version below 5.5 gets no class, and the entry function still returns
    // normally.
    if (services.HostVersion() >= 5.5)
        services.RegisterClass(serpentClass());
}
