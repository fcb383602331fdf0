#pragma once
#include "plugins/cipher/SerpentCore.h"

#include <QByteArray>

#include <array>

// The Serpent cipher class of the Cryptel library: a streaming wrapper around the Serpent block cipher
// in ECB or CBC mode. Stored field texts, password verifiers and the password file are enciphered
// through it, so everything below about bytes is a stored-data format and must not change.
//
// Byte order:
// - Blocks: the 16 bytes of a block are four 32-bit words, least significant byte first.
// - Keys: the key bytes, first byte most significant, form one number of 8 x n bits; Serpent's key
//   words are that number's 32-bit words, word 0 the least significant. Keys shorter than 256 bits are
//   extended by the Serpent rule: a 1 bit just above the key's highest bit.
//
// Streaming: Encrypt (and Decrypt) enciphers every whole block it can form from the pending bytes and
// its input and keeps the rest (0 to 15 bytes) pending. Nothing is ever padded: the Finish calls return
// the pending bytes unchanged, so n bytes through Encrypt then FinishEncrypt come out as n bytes, the
// last n mod 16 of them as they went in. Callers pad so that this tail holds only padding.
//
// No method reports an error. Strings are taken and returned as raw bytes, whatever their encoding.
//
// The class holds no pointers and is trivially copyable, so the plug-in glue can keep it in an
// object's instance data (it fits in the 1356 bytes the class record declares): the default
// constructor stands for the framework's own construction, and the declared constructors are applied
// by assigning a newly constructed object.
class Serpent {
public:
    // An ECB object keyed with the installation's default key, as if built from an empty key.
    Serpent();
    // "Serpent(key as String,keyType as Integer,mode as Integer)": the constructor below without an IV.
    Serpent(const QByteArray& key, int keyType, int mode);
    // "Serpent(key as String,keyType as Integer,mode as Integer,iv as String)".
    // key: empty stands for the installation's 16-character default key; only the first 32 bytes count.
    // keyType: 0 asks for the encrypt key, 1 the decrypt key, 2 or more both, negative neither. Both
    //   directions share one key schedule, so every object can encipher and decipher whatever was asked.
    // mode: 1 ECB, 2 CBC; any other value is ECB.
    // iv (CBC only): its first 16 bytes, byte i combined with byte i of the first block; missing or
    //   shorter than 16 bytes, the chaining starts from an all-zero block.
    Serpent(const QByteArray& key, int keyType, int mode, const QByteArray& iv);

    // "Encrypt(data as String) as String": the enciphered whole blocks, a multiple of 16 bytes,
    // possibly none.
    QByteArray Encrypt(const QByteArray& data);
    // "Decrypt(data as String) as String": the same with the decrypt pending bytes.
    QByteArray Decrypt(const QByteArray& data);
    // "FinishEncrypt() as String": the encrypt pending bytes as they are. They stay pending: a second
    // call returns them again, and a later Encrypt continues from them.
    QByteArray FinishEncrypt() const;
    // "FinishDecrypt() as String": the decrypt pending bytes as they are, likewise.
    QByteArray FinishDecrypt() const;
    // "PaddingBlockSize() as Integer": 16.
    int PaddingBlockSize() const;

    // Encrypt and Decrypt without a string of their own, for the glue to write straight into the
    // host's: the length n more bytes give, then the call that writes that many into out.
    qsizetype OutputSize(qsizetype n, bool encrypt) const;
    void ProcessInto(const char* data, qsizetype n, bool encrypt, char* out);

private:
    struct Pending {
        std::array<unsigned char, serpent::kBlockBytes> bytes{};
        int count = 0;
    };

    QByteArray process(const QByteArray& data, Pending& pending, bool encrypt);
    void processInto(const unsigned char* in, qsizetype left, Pending& pending, bool encrypt, unsigned char* out);
    void run(const unsigned char* in, unsigned char* out, qsizetype blocks, bool encrypt);

    serpent::Subkeys m_subkeys{};
    int m_mode = 1;
    // In CBC one chaining value serves both directions and carries over from call to call.
    std::array<unsigned char, serpent::kBlockBytes> m_chain{};
    Pending m_encryptPending;
    Pending m_decryptPending;
};
