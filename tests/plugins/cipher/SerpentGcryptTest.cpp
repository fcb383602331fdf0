#include "plugins/cipher/Serpent.h"
#include "tests/plugins/cipher/CipherTestData.h"
#include "tests/plugins/cipher/GcryptSerpent.h"

#include "CipherSettings.h"

#include <gtest/gtest.h>

namespace {

constexpr int kECB = 1;
constexpr int kCBC = 2;

struct KeyCase {
    const char* name;
    int size;
};

// Lengths around every rule: the empty key, keys that are not whole words, the three standard
// sizes, one byte short of the longest key, and a key cut to 32 bytes.
const KeyCase kKeys[] = {{"empty", 0},       {"one", 1},        {"three", 3},      {"sixteen", 16},
                         {"twentyfour", 24}, {"thirtyone", 31}, {"thirtytwo", 32}, {"forty", 40}};

// The key the class actually uses: the default key text for an empty key, the first 32 bytes of a
// longer one.
QByteArray effectiveKey(const QByteArray& key) {
    return key.isEmpty() ? QByteArray(ARDVELS_SERPENT_DEFAULT_KEY) : key.left(32);
}

// Whole-block lengths that go through every path of the core: a lone block, padded groups of two
// and three, groups of four and eight, and groups followed by leftovers.
const int kBlockCounts[] = {1, 2, 3, 4, 5, 7, 8, 9, 11, 12, 16, 19, 64};

class SerpentAgainstGcrypt : public testing::TestWithParam<std::tuple<KeyCase, int>> {
protected:
    QByteArray key() const { return TestBytes(std::get<0>(GetParam()).size, 7); }
    int mode() const { return std::get<1>(GetParam()); }
    int gcryptMode() const { return mode() == kCBC ? GCRY_CIPHER_MODE_CBC : GCRY_CIPHER_MODE_ECB; }
    const QByteArray iv = TestBytes(16, 99);
};

TEST_P(SerpentAgainstGcrypt, EnciphersAsGcryptDoes) {
    for (int blocks : kBlockCounts) {
        const QByteArray plain = TestBytes(16 * blocks, unsigned(blocks));
        Serpent ours(key(), 0, mode(), iv);
        GcryptSerpent theirs(effectiveKey(key()), gcryptMode(), iv);
        EXPECT_EQ(ours.Encrypt(plain).toHex(), theirs.Encrypt(plain).toHex()) << blocks << " blocks";
    }
}

TEST_P(SerpentAgainstGcrypt, DeciphersWhatGcryptEnciphered) {
    for (int blocks : kBlockCounts) {
        const QByteArray plain = TestBytes(16 * blocks, unsigned(blocks) + 1000);
        GcryptSerpent theirs(effectiveKey(key()), gcryptMode(), iv);
        Serpent ours(key(), 1, mode(), iv);
        EXPECT_EQ(ours.Decrypt(theirs.Encrypt(plain)).toHex(), plain.toHex()) << blocks << " blocks";
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SerpentAgainstGcrypt,
                         testing::Combine(testing::ValuesIn(kKeys), testing::Values(kECB, kCBC)),
                         [](const testing::TestParamInfo<std::tuple<KeyCase, int>>& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == kCBC ? "_CBC" : "_ECB");
                         });

} // namespace
