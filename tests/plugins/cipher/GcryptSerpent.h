#pragma once
#include <QByteArray>

#include <gcrypt.h>

// libgcrypt's Serpent, keyed so that it computes what our Serpent class computes for the same key.
//
// The class reads its key bytes as one big-endian number; libgcrypt reads little-endian words and
// extends only keys of whole words. So libgcrypt gets the key bytes reversed, and keys of other lengths
// than 16, 24 or 32 bytes come already extended to 256 bits (the 1 bit goes into the byte just past the
// key). Blocks need no mapping: both take bytes 0 to 3 as word 0, least significant byte first.
class GcryptSerpent {
public:
    // key: after the class's own rules, so not empty and at most 32 bytes. cipherMode: GCRY_CIPHER_MODE_ECB
    // or GCRY_CIPHER_MODE_CBC; iv: 16 bytes, CBC only.
    GcryptSerpent(const QByteArray& key, int cipherMode, const QByteArray& iv = QByteArray());
    ~GcryptSerpent();
    GcryptSerpent(const GcryptSerpent&) = delete;
    GcryptSerpent& operator=(const GcryptSerpent&) = delete;

    // A new key on the same handle (the handle's algorithm stays: keep the key length).
    void SetKey(const QByteArray& key);
    // Whole blocks only.
    QByteArray Encrypt(const QByteArray& data);
    QByteArray Decrypt(const QByteArray& data);
    // In place on whole blocks, for the benchmarks.
    void EncryptInPlace(unsigned char* data, size_t size);
    void DecryptInPlace(unsigned char* data, size_t size);

    static QByteArray MappedKey(const QByteArray& key);
    static int Algorithm(const QByteArray& key);

private:
    gcry_cipher_hd_t m_handle = nullptr;
};
