/*
 * Wraps a libgcrypt cipher handle as a reference for testing Serpent. The constructor initialises
 * the library, opens a handle for the algorithm that fits the mapped key length, sets the key and,
 * for CBC, the IV. MappedKey is the one place where key bytes are rearranged, and both Algorithm
 * and SetKey go through it. Library errors reach the caller as exceptions from check.
 */
#include "tests/plugins/cipher/GcryptSerpent.h"

#include <algorithm>
#include <stdexcept>

namespace {

void initialise() {
    // A static local is initialised once, even with several threads. libgcrypt wants the version
    // check before its other calls.
    static const bool done = [] {
        gcry_check_version(nullptr);
        gcry_control(GCRYCTL_DISABLE_SECMEM, 0);
        gcry_control(GCRYCTL_INITIALIZATION_FINISHED, 0);
        return true;
    }();
    (void)done;
}

void check(gcry_error_t error, const char* what) {
    if (error)
        throw std::runtime_error(std::string(what) + ": " + gcry_strerror(error));
}

} // namespace

QByteArray GcryptSerpent::MappedKey(const QByteArray& key) {
    if (key.isEmpty() || key.size() > 32)
        throw std::invalid_argument("a Serpent key has 1 to 32 bytes");
    // A key of bytes a b c becomes c b a, then 01, then 28 zero bytes, 32 in all.
    QByteArray mapped = key;
    std::reverse(mapped.begin(), mapped.end());
    if (mapped.size() != 16 && mapped.size() != 24 && mapped.size() != 32) {
        mapped.append('\x01');
        mapped.append(32 - mapped.size(), '\0');
    }
    return mapped;
}

// Uses the mapped length, so a key of 3 bytes selects the 256-bit variant.
int GcryptSerpent::Algorithm(const QByteArray& key) {
    switch (MappedKey(key).size()) {
    case 16:
        return GCRY_CIPHER_SERPENT128;
    case 24:
        return GCRY_CIPHER_SERPENT192;
    default:
        return GCRY_CIPHER_SERPENT256;
    }
}

GcryptSerpent::GcryptSerpent(const QByteArray& key, int cipherMode, const QByteArray& iv) {
    initialise();
    check(gcry_cipher_open(&m_handle, Algorithm(key), cipherMode, 0), "gcry_cipher_open");
    SetKey(key);
    if (cipherMode == GCRY_CIPHER_MODE_CBC)
        check(gcry_cipher_setiv(m_handle, iv.constData(), size_t(iv.size())), "gcry_cipher_setiv");
}

GcryptSerpent::~GcryptSerpent() {
    gcry_cipher_close(m_handle);
}

void GcryptSerpent::SetKey(const QByteArray& key) {
    const QByteArray mapped = MappedKey(key);
    check(gcry_cipher_setkey(m_handle, mapped.constData(), size_t(mapped.size())), "gcry_cipher_setkey");
}

QByteArray GcryptSerpent::Encrypt(const QByteArray& data) {
    // Working on a copy leaves the caller's data unchanged.
    QByteArray out = data;
    EncryptInPlace(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()));
    return out;
}

QByteArray GcryptSerpent::Decrypt(const QByteArray& data) {
    QByteArray out = data;
    DecryptInPlace(reinterpret_cast<unsigned char*>(out.data()), size_t(out.size()));
    return out;
}

void GcryptSerpent::EncryptInPlace(unsigned char* data, size_t size) {
    // With a null input and length 0, libgcrypt works in place on the output buffer.
    check(gcry_cipher_encrypt(m_handle, data, size, nullptr, 0), "gcry_cipher_encrypt");
}

void GcryptSerpent::DecryptInPlace(unsigned char* data, size_t size) {
    check(gcry_cipher_decrypt(m_handle, data, size, nullptr, 0), "gcry_cipher_decrypt");
}
