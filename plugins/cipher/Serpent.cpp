/*
 * Turns the whole-block functions of SerpentCore into a stream that takes input of any length, in
 * ECB or CBC. The constructor fixes the round keys, the mode and the first chaining block. The
 * string calls and the raw-buffer calls meet in processInto, which completes a pending block,
 * hands the whole blocks to run and keeps the tail; run applies the chaining. Each direction has
 * its own pending bytes but m_chain is shared, so in CBC an Encrypt between two Decrypt calls
 * changes what the second one gives.
 */
#include "plugins/cipher/Serpent.h"

#include "CipherSettings.h"

#include <cstring>
#include <type_traits>

static_assert(std::is_trivially_copyable_v<Serpent>, "the plug-in glue keeps Serpent in raw instance data");
static_assert(sizeof(Serpent) <= 1356, "Serpent must fit the instance data of its class record");

namespace {

using u32 = std::uint32_t;
using byte = unsigned char;

constexpr int kECB = 1;
constexpr int kCBC = 2;
constexpr int kMaxKeyBytes = 32;
constexpr int kBlock = serpent::kBlockBytes;

// The key bytes read as one big-endian number, cut to 256 bits and extended by the Serpent rule.
std::array<u32, 8> keyWords(const QByteArray& key) {
    const QByteArray bytes = key.isEmpty() ? QByteArray(ARDVELS_SERPENT_DEFAULT_KEY) : key.left(kMaxKeyBytes);
    const int n = int(bytes.size());
    std::array<u32, 8> words{};
    for (int i = 0; i < n; ++i) {
        // Position of byte i's lowest bit in the whole number. In a 16-byte key, byte 0 lands at
        // bit 120, which is word 3 shifted by 24, and byte 15 at bit 0 of word 0.
        const int bit = 8 * (n - 1 - i);
        words[bit / 32] |= u32(byte(bytes[i])) << (bit % 32);
    }
    // A 16-byte key sets bit 0 of word 4, a 5-byte key bit 8 of word 1. A full 32-byte key has no
    // room for the mark, and n / 4 would be 8, past the array.
    if (n < kMaxKeyBytes)
        words[n / 4] |= u32(1) << (8 * n % 32);
    return words;
}

void xorBlock(byte* target, const byte* source) {
    for (int i = 0; i < kBlock; ++i)
        target[i] ^= source[i];
}

} // namespace

Serpent::Serpent() : Serpent(QByteArray(), 2, kECB) {}

Serpent::Serpent(const QByteArray& key, int keyType, int mode) : Serpent(key, keyType, mode, QByteArray()) {}

// keyType is not looked at: both directions use the same round keys, and an object that could not
// decipher what it was never asked to would only lose data.
Serpent::Serpent(const QByteArray& key, int /*keyType*/, int mode, const QByteArray& iv)
    : m_subkeys(serpent::ExpandKey(keyWords(key))), m_mode(mode == kCBC ? kCBC : kECB) {
    // A short IV is dropped whole, not filled up: of 15 bytes, none is used.
    if (m_mode == kCBC && iv.size() >= kBlock)
        std::memcpy(m_chain.data(), iv.constData(), kBlock);
}

QByteArray Serpent::Encrypt(const QByteArray& data) {
    return process(data, m_encryptPending, true);
}

QByteArray Serpent::Decrypt(const QByteArray& data) {
    return process(data, m_decryptPending, false);
}

QByteArray Serpent::FinishEncrypt() const {
    return QByteArray(reinterpret_cast<const char*>(m_encryptPending.bytes.data()), m_encryptPending.count);
}

QByteArray Serpent::FinishDecrypt() const {
    return QByteArray(reinterpret_cast<const char*>(m_decryptPending.bytes.data()), m_decryptPending.count);
}

int Serpent::PaddingBlockSize() const {
    return kBlock;
}

// Depends on what is pending at the moment. With 5 bytes pending and n = 30 the answer is 32, and
// 3 bytes stay pending after the call. A negative n counts as 0, as in ProcessInto.
qsizetype Serpent::OutputSize(qsizetype n, bool encrypt) const {
    const Pending& pending = encrypt ? m_encryptPending : m_decryptPending;
    return (pending.count + qMax<qsizetype>(n, 0)) / kBlock * kBlock;
}

// out must have the room OutputSize gave for the same n and direction just before; it is not
// checked here.
void Serpent::ProcessInto(const char* data, qsizetype n, bool encrypt, char* out) {
    processInto(reinterpret_cast<const byte*>(data), qMax<qsizetype>(n, 0),
                encrypt ? m_encryptPending : m_decryptPending, encrypt, reinterpret_cast<byte*>(out));
}

QByteArray Serpent::process(const QByteArray& data, Pending& pending, bool encrypt) {
    QByteArray result((pending.count + data.size()) / kBlock * kBlock, Qt::Uninitialized);
    processInto(reinterpret_cast<const byte*>(data.constData()), data.size(), pending, encrypt,
                reinterpret_cast<byte*>(result.data()));
    return result;
}

// out has room for (pending + left) / 16 whole blocks.
void Serpent::processInto(const byte* in, qsizetype left, Pending& pending, bool encrypt, byte* out) {
    // Too little for a block: the input only joins the pending bytes. The test on left keeps
    // memcpy from getting a null pointer, which is not allowed even for zero bytes.
    if (pending.count + left < kBlock) {
        if (left > 0)
            std::memcpy(pending.bytes.data() + pending.count, in, size_t(left));
        pending.count += int(left);
        return;
    }
    // With 5 pending and 30 new bytes, head is 11, blocks is 1 and 3 bytes remain. The early
    // return above ensures that left is at least head.
    const qsizetype head = pending.count > 0 ? kBlock - pending.count : 0;
    const qsizetype blocks = (left - head) / kBlock;
    if (head > 0) {
        std::memcpy(pending.bytes.data() + pending.count, in, size_t(head));
        // The completed block must go first, since in CBC the blocks after it chain from its
        // result.
        run(pending.bytes.data(), out, 1, encrypt);
        in += head;
        left -= head;
        out += kBlock;
    }
    run(in, out, blocks, encrypt);
    in += blocks * kBlock;
    left -= blocks * kBlock;
    if (left > 0)
        std::memcpy(pending.bytes.data(), in, size_t(left));
    // Set even when nothing is left, which discards the pending bytes used up above.
    pending.count = int(left);
}

// in and out never overlap: out is always a new result string.
void Serpent::run(const byte* in, byte* out, qsizetype blocks, bool encrypt) {
    // processInto may pass 0 blocks, and the CBC deciphering below touches the first and last
    // block without a test of its own.
    if (blocks <= 0)
        return;
    if (m_mode == kECB) {
        if (encrypt)
            serpent::EncryptBlocks(m_subkeys, in, out, size_t(blocks));
        else
            serpent::DecryptBlocks(m_subkeys, in, out, size_t(blocks));
        return;
    }
    if (encrypt) {
        // Each block needs the enciphered one before it, so CBC enciphering cannot hand several
        // blocks to the core at once.
        for (qsizetype i = 0; i < blocks; ++i, in += kBlock, out += kBlock) {
            byte block[kBlock];
            std::memcpy(block, in, kBlock);
            xorBlock(block, m_chain.data());
            serpent::EncryptBlocks(m_subkeys, block, out, 1);
            std::memcpy(m_chain.data(), out, kBlock);
        }
        return;
    }
    // Deciphering does not depend on the chaining, so all blocks go through the core at once.
    serpent::DecryptBlocks(m_subkeys, in, out, size_t(blocks));
    // Block 0 takes the chaining value from the previous call; each later block takes the input
    // block before it, so the input must still be intact here.
    xorBlock(out, m_chain.data());
    for (qsizetype i = 1; i < blocks; ++i)
        xorBlock(out + i * kBlock, in + (i - 1) * kBlock);
    // Done last, because block 0 still needed the old value.
    std::memcpy(m_chain.data(), in + (blocks - 1) * kBlock, kBlock);
}
