/*
 * Expands a key into round keys and runs whole blocks through the cipher. EncryptBlocks and
 * DecryptBlocks choose a path by block count and processor: groups of eight with AVX2, groups of
 * four with compiler vectors, or one block in plain words. The paths share the same round
 * templates and differ only in how blocks are loaded and stored, so the choice does not change the
 * bytes. Callers expand the key once and pass the result to each call, where it is only read.
 */
#include "plugins/cipher/SerpentCore.h"

#include <bit>
#include <cstring>

#if defined(__GNUC__)
// Forced inlining is more than a matter of speed: a template called from blocksAvx2 is compiled
// for AVX2 only if it is inlined there.
#define SERPENT_INLINE [[gnu::always_inline]] inline
#endif
#include "plugins/cipher/SerpentCircuits.h"

// The rounds are written once, for a word type W: a plain 32-bit word carries one block, a vector of
// words carries one block per lane. Blocks enter the vectors transposed, so word i of lane k is word i
// of block k, and the S-box circuits work on every lane at once.
#if defined(__GNUC__)
#define SERPENT_VECTORS 1
#if defined(__x86_64__) || defined(__i386__)
#define SERPENT_AVX2 1
#endif
#endif

namespace serpent {
namespace {

using u32 = std::uint32_t;
using byte = unsigned char;

constexpr u32 kPhi = 0x9e3779b9;

// Written with shifts because W may be a vector, which std::rotl does not take. N must be 1 to 31,
// as 0 would shift by the full 32 bits.
template <int N, typename W> SERPENT_INLINE void rotateLeft(W& x) {
    x = (x << N) | (x >> (32 - N));
}

// The linear mixing between two rounds. Every line works on values the lines above have already
// changed, so their order is part of the cipher.
template <typename W> SERPENT_INLINE void transform(W& x0, W& x1, W& x2, W& x3) {
    rotateLeft<13>(x0);
    rotateLeft<3>(x2);
    x1 ^= x0 ^ x2;
    x3 ^= x2 ^ (x0 << 3);
    rotateLeft<1>(x1);
    rotateLeft<7>(x3);
    x0 ^= x1 ^ x3;
    x2 ^= x3 ^ (x1 << 7);
    rotateLeft<5>(x0);
    rotateLeft<22>(x2);
}

// Undoes transform line by line from its last to its first. A right rotation is written as a left
// one: 32 - 22 = 10 takes back the rotation by 22. The XOR lines undo themselves, because their
// other operands have the same values again as when enciphering.
template <typename W> SERPENT_INLINE void inverseTransform(W& x0, W& x1, W& x2, W& x3) {
    rotateLeft<32 - 22>(x2);
    rotateLeft<32 - 5>(x0);
    x2 ^= x3 ^ (x1 << 7);
    x0 ^= x1 ^ x3;
    rotateLeft<32 - 7>(x3);
    rotateLeft<32 - 1>(x1);
    x3 ^= x2 ^ (x0 << 3);
    x1 ^= x0 ^ x2;
    rotateLeft<32 - 3>(x2);
    rotateLeft<32 - 13>(x0);
}

// When W is a vector, the plain key word is applied to each lane, so all blocks of a group get the
// same round key.
template <typename W> SERPENT_INLINE void mixKey(W& x0, W& x1, W& x2, W& x3, const u32* k) {
    x0 ^= k[0];
    x1 ^= k[1];
    x2 ^= k[2];
    x3 ^= k[3];
}

// Four turns of eight rounds, one for each S-box. A turn uses 8 x 4 = 32 key words, which is how
// far k moves on.
template <typename W> SERPENT_INLINE void encryptWords(W& a, W& b, W& c, W& d, const u32* k) {
    for (int r = 0; r < 32; r += 8, k += 32) {
        mixKey(a, b, c, d, k);
        sbox0(a, b, c, d);
        transform(a, b, c, d);
        mixKey(a, b, c, d, k + 4);
        sbox1(a, b, c, d);
        transform(a, b, c, d);
        mixKey(a, b, c, d, k + 8);
        sbox2(a, b, c, d);
        transform(a, b, c, d);
        mixKey(a, b, c, d, k + 12);
        sbox3(a, b, c, d);
        transform(a, b, c, d);
        mixKey(a, b, c, d, k + 16);
        sbox4(a, b, c, d);
        transform(a, b, c, d);
        mixKey(a, b, c, d, k + 20);
        sbox5(a, b, c, d);
        transform(a, b, c, d);
        mixKey(a, b, c, d, k + 24);
        sbox6(a, b, c, d);
        transform(a, b, c, d);
        mixKey(a, b, c, d, k + 28);
        sbox7(a, b, c, d);
        // The last round mixes in the final key instead.
        if (r < 24)
            transform(a, b, c, d);
    }
    // k has moved 4 x 32 = 128 words by now and points at the 33rd round key.
    mixKey(a, b, c, d, k);
}

// Walks the rounds of encryptWords backwards, so the final key comes off first and the first
// round's key last.
template <typename W> SERPENT_INLINE void decryptWords(W& a, W& b, W& c, W& d, const u32* k) {
    mixKey(a, b, c, d, k + 128);
    for (int r = 24; r >= 0; r -= 8) {
        // Start of this turn's 32 key words: for r = 24 it is word 96, and round 31 takes words
        // 124 to 127 from it.
        const u32* rk = k + 4 * r;
        // Round 31 was enciphered without transform, so the first turn has none to undo here.
        if (r < 24)
            inverseTransform(a, b, c, d);
        sboxInverse7(a, b, c, d);
        mixKey(a, b, c, d, rk + 28);
        inverseTransform(a, b, c, d);
        sboxInverse6(a, b, c, d);
        mixKey(a, b, c, d, rk + 24);
        inverseTransform(a, b, c, d);
        sboxInverse5(a, b, c, d);
        mixKey(a, b, c, d, rk + 20);
        inverseTransform(a, b, c, d);
        sboxInverse4(a, b, c, d);
        mixKey(a, b, c, d, rk + 16);
        inverseTransform(a, b, c, d);
        sboxInverse3(a, b, c, d);
        mixKey(a, b, c, d, rk + 12);
        inverseTransform(a, b, c, d);
        sboxInverse2(a, b, c, d);
        mixKey(a, b, c, d, rk + 8);
        inverseTransform(a, b, c, d);
        sboxInverse1(a, b, c, d);
        mixKey(a, b, c, d, rk + 4);
        inverseTransform(a, b, c, d);
        sboxInverse0(a, b, c, d);
        mixKey(a, b, c, d, rk);
    }
}

template <bool Encrypt, typename W> SERPENT_INLINE void cipherWords(W& a, W& b, W& c, W& d, const u32* k) {
    if constexpr (Encrypt)
        encryptWords(a, b, c, d, k);
    else
        decryptWords(a, b, c, d, k);
}

// Byte by byte, so that the order is the same whatever the processor's.
SERPENT_INLINE u32 loadWord(const byte* p) {
    return u32(p[0]) | u32(p[1]) << 8 | u32(p[2]) << 16 | u32(p[3]) << 24;
}

SERPENT_INLINE void storeWord(byte* p, u32 v) {
    p[0] = byte(v);
    p[1] = byte(v >> 8);
    p[2] = byte(v >> 16);
    p[3] = byte(v >> 24);
}

// Reads all four words before it writes any, so in and out may be the same block.
template <bool Encrypt> SERPENT_INLINE void oneBlock(const u32* k, const byte* in, byte* out) {
    u32 a = loadWord(in), b = loadWord(in + 4), c = loadWord(in + 8), d = loadWord(in + 12);
    cipherWords<Encrypt>(a, b, c, d, k);
    storeWord(out, a);
    storeWord(out + 4, b);
    storeWord(out + 8, c);
    storeWord(out + 12, d);
}

#if SERPENT_VECTORS
typedef u32 Lanes4 __attribute__((vector_size(16)));
typedef u32 Lanes8 __attribute__((vector_size(32)));

// Swaps rows and columns of a 4 x 4 table of words. Doing it twice gives the old table back, so
// loading and storing both use it.
SERPENT_INLINE void transpose(Lanes4& a, Lanes4& b, Lanes4& c, Lanes4& d) {
    // Indices 0 to 3 pick from the first vector, 4 to 7 from the second. t0 becomes a0 b0 a1 b1
    // and t2 becomes c0 d0 c1 d1, so the new a is a0 b0 c0 d0, the first word of each.
    const Lanes4 t0 = __builtin_shufflevector(a, b, 0, 4, 1, 5);
    const Lanes4 t1 = __builtin_shufflevector(a, b, 2, 6, 3, 7);
    const Lanes4 t2 = __builtin_shufflevector(c, d, 0, 4, 1, 5);
    const Lanes4 t3 = __builtin_shufflevector(c, d, 2, 6, 3, 7);
    a = __builtin_shufflevector(t0, t2, 0, 1, 4, 5);
    b = __builtin_shufflevector(t0, t2, 2, 3, 6, 7);
    c = __builtin_shufflevector(t1, t3, 0, 1, 4, 5);
    d = __builtin_shufflevector(t1, t3, 2, 3, 6, 7);
}

// Only used on little-endian processors, where a block's bytes are already its words.
SERPENT_INLINE void load4(const byte* in, Lanes4& a, Lanes4& b, Lanes4& c, Lanes4& d) {
    std::memcpy(&a, in, 16);
    std::memcpy(&b, in + 16, 16);
    std::memcpy(&c, in + 32, 16);
    std::memcpy(&d, in + 48, 16);
    transpose(a, b, c, d);
}

SERPENT_INLINE void store4(byte* out, Lanes4 a, Lanes4 b, Lanes4 c, Lanes4 d) {
    transpose(a, b, c, d);
    std::memcpy(out, &a, 16);
    std::memcpy(out + 16, &b, 16);
    std::memcpy(out + 32, &c, 16);
    std::memcpy(out + 48, &d, 16);
}

// All 64 bytes are loaded before any are stored, so a group can be worked on in place. With
// buffers shifted against each other, storing one group could overwrite input of the next.
template <bool Encrypt> SERPENT_INLINE void fourBlocks(const u32* k, const byte* in, byte* out) {
    Lanes4 a, b, c, d;
    load4(in, a, b, c, d);
    cipherWords<Encrypt>(a, b, c, d, k);
    store4(out, a, b, c, d);
}

// Blocks 0 to 3 go into the low lanes and 4 to 7 into the high ones; split relies on the same
// order.
SERPENT_INLINE void join(Lanes8& x, const Lanes4& low, const Lanes4& high) {
    x = __builtin_shufflevector(low, high, 0, 1, 2, 3, 4, 5, 6, 7);
}

SERPENT_INLINE void split(const Lanes8& x, Lanes4& low, Lanes4& high) {
    low = __builtin_shufflevector(x, x, 0, 1, 2, 3);
    high = __builtin_shufflevector(x, x, 4, 5, 6, 7);
}

// Transposes two groups of four separately and joins them afterwards, so no transpose over eight
// lanes is needed. Lane 5 of a is then word 0 of block 5.
template <bool Encrypt> SERPENT_INLINE void eightBlocks(const u32* k, const byte* in, byte* out) {
    Lanes4 a0, b0, c0, d0, a1, b1, c1, d1;
    load4(in, a0, b0, c0, d0);
    load4(in + 64, a1, b1, c1, d1);
    Lanes8 a, b, c, d;
    join(a, a0, a1);
    join(b, b0, b1);
    join(c, c0, c1);
    join(d, d0, d1);
    cipherWords<Encrypt>(a, b, c, d, k);
    split(a, a0, a1);
    split(b, b0, b1);
    split(c, c0, c1);
    split(d, d0, d1);
    store4(out, a0, b0, c0, d0);
    store4(out + 64, a1, b1, c1, d1);
}
#endif

// Whatever is left after the widest groups: four at a time, then two or three blocks padded out to a
// group of four (cheaper than one at a time), then a single block alone.
template <bool Encrypt> SERPENT_INLINE void remainingBlocks(const u32* k, const byte* in, byte* out, std::size_t n) {
#if SERPENT_VECTORS
    // load4 copies bytes straight into words, which gives the right words only on little-endian
    // processors. Others take every block through the single-block loop below.
    if constexpr (std::endian::native == std::endian::little) {
        for (; n >= 4; n -= 4, in += 64, out += 64)
            fourBlocks<Encrypt>(k, in, out);
        // The loop above leaves 0 to 3 blocks. For 3, the fourth place in group stays zero, its
        // result is dropped and only 48 bytes are copied back, so nothing is written beyond the
        // caller's blocks.
        if (n >= 2) {
            byte group[64] = {};
            std::memcpy(group, in, n * kBlockBytes);
            fourBlocks<Encrypt>(k, group, group);
            std::memcpy(out, group, n * kBlockBytes);
            return;
        }
    }
#endif
    // Takes the one block left over, or all of them where the vector path does not apply.
    for (; n > 0; --n, in += 16, out += 16)
        oneBlock<Encrypt>(k, in, out);
}

template <bool Encrypt> void blocksPortable(const u32* k, const byte* in, byte* out, std::size_t n) {
    remainingBlocks<Encrypt>(k, in, out, n);
}

#if SERPENT_AVX2
template <bool Encrypt>
[[gnu::target("avx2")]] void blocksAvx2(const u32* k, const byte* in, byte* out, std::size_t n) {
    // May run only after hasAvx2 has said yes. Of 15 blocks, eight go here, then four and a padded
    // group of three in remainingBlocks.
    for (; n >= 8; n -= 8, in += 128, out += 128)
        eightBlocks<Encrypt>(k, in, out);
    remainingBlocks<Encrypt>(k, in, out, n);
}

// The processor is asked once; later calls read the stored answer. The language makes the first
// call to a static local's initialiser safe across threads.
bool hasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

template <bool Encrypt> void cipherBlocks(const Subkeys& subkeys, const byte* in, byte* out, std::size_t n) {
#if SERPENT_AVX2
    // With fewer than eight blocks the wide loop would not run even once, so the portable path
    // serves just as well.
    if (n >= 8 && hasAvx2())
        return blocksAvx2<Encrypt>(subkeys.data(), in, out, n);
#endif
    blocksPortable<Encrypt>(subkeys.data(), in, out, n);
}

// Round keys j, j + 8, j + 16 and j + 24 go through the same S-box, so they can share one pass.
template <typename Sbox> SERPENT_INLINE void roundKeys(u32* sk, const u32* w, int j, Sbox sbox) {
#if SERPENT_VECTORS
    // One round key per lane; these are words already, so the byte order does not matter here.
    Lanes4 a, b, c, d;
    // Each vector first holds one round key. The S-box needs word 0 of all four keys together,
    // then word 1 and so on, which the transpose provides.
    std::memcpy(&a, w + 4 * j, 16);
    std::memcpy(&b, w + 4 * (j + 8), 16);
    std::memcpy(&c, w + 4 * (j + 16), 16);
    std::memcpy(&d, w + 4 * (j + 24), 16);
    transpose(a, b, c, d);
    sbox(a, b, c, d);
    // Puts each round key back into a vector of its own, so that it can be stored as four
    // neighbouring words.
    transpose(a, b, c, d);
    std::memcpy(sk + 4 * j, &a, 16);
    std::memcpy(sk + 4 * (j + 8), &b, 16);
    std::memcpy(sk + 4 * (j + 16), &c, 16);
    std::memcpy(sk + 4 * (j + 24), &d, 16);
#else
    // Stops below 32: round key 32 has no partners and is made in ExpandKey.
    for (int k = j; k < 32; k += 8) {
        u32 a = w[4 * k], b = w[4 * k + 1], c = w[4 * k + 2], d = w[4 * k + 3];
        sbox(a, b, c, d);
        sk[4 * k] = a;
        sk[4 * k + 1] = b;
        sk[4 * k + 2] = c;
        sk[4 * k + 3] = d;
    }
#endif
}

} // namespace

// The key fills w[0] to w[7], and 132 further words grow from it, each out of earlier ones. The
// S-boxes then turn these, four at a time, into the 33 round keys.
Subkeys ExpandKey(const std::array<u32, 8>& key) {
    u32 w[8 + 132];
    std::memcpy(w, key.data(), sizeof(u32) * 8);
    // The previous word stays in a register: read back from memory it would make every step wait.
    u32 previous = w[7];
    for (int i = 8; i < 8 + 132; ++i) {
        // previous stands for w[i - 1]. The first step, i = 8, combines w[0], w[3], w[5] and w[7]
        // with the constant and counter 0; the counter ends at 131.
        previous = std::rotl(w[i - 8] ^ w[i - 5] ^ w[i - 3] ^ previous ^ kPhi ^ u32(i - 8), 11);
        w[i] = previous;
    }
    // Round key j goes through S-box (3 - j) mod 8.
    Subkeys sk;
    const u32* prekey = w + 8;
    // A function template cannot be passed as an argument, so a generic lambda wraps each S-box
    // and fits both vectors and plain words. For j = 4, 3 - 4 = -1 gives S-box 7, and the same one
    // serves keys 12, 20 and 28.
    roundKeys(sk.data(), prekey, 0, [](auto&... x) { sbox3(x...); });
    roundKeys(sk.data(), prekey, 1, [](auto&... x) { sbox2(x...); });
    roundKeys(sk.data(), prekey, 2, [](auto&... x) { sbox1(x...); });
    roundKeys(sk.data(), prekey, 3, [](auto&... x) { sbox0(x...); });
    roundKeys(sk.data(), prekey, 4, [](auto&... x) { sbox7(x...); });
    roundKeys(sk.data(), prekey, 5, [](auto&... x) { sbox6(x...); });
    roundKeys(sk.data(), prekey, 6, [](auto&... x) { sbox5(x...); });
    roundKeys(sk.data(), prekey, 7, [](auto&... x) { sbox4(x...); });
    // Round key 32 lies at words 128 to 131. 32 mod 8 is 0, so it takes the same S-box as key 0.
    u32 a = prekey[128], b = prekey[129], c = prekey[130], d = prekey[131];
    sbox3(a, b, c, d);
    sk[128] = a;
    sk[129] = b;
    sk[130] = c;
    sk[131] = d;
    return sk;
}

// Zero blocks are allowed and leave both buffers untouched.
void EncryptBlocks(const Subkeys& subkeys, const byte* in, byte* out, std::size_t blocks) {
    cipherBlocks<true>(subkeys, in, out, blocks);
}

void DecryptBlocks(const Subkeys& subkeys, const byte* in, byte* out, std::size_t blocks) {
    cipherBlocks<false>(subkeys, in, out, blocks);
}

} // namespace serpent
