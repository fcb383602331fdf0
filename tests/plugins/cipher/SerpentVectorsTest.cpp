#include "plugins/cipher/Serpent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

// The first variable-key and variable-text vectors for each key size of the Serpent AES submission
// (ecb_vk.txt and ecb_vt.txt, I=1), as written there: numbers, most significant digit first.
struct SubmissionVector {
    const char* name;
    const char* key;
    const char* plaintext;
    const char* ciphertext;
};

// Named in a log as in the test's name.
void PrintTo(const SubmissionVector& c, std::ostream* os) {
    *os << c.name;
}

const SubmissionVector kVectors[] = {
    {"vk128", "80000000000000000000000000000000", "00000000000000000000000000000000",
     "49AFBFAD9D5A34052CD8FFA5986BD2DD"},
    {"vt128", "00000000000000000000000000000000", "80000000000000000000000000000000",
     "10B5FFB720B8CB9002A1142B0BA2E94A"},
    {"vk192", "800000000000000000000000000000000000000000000000", "00000000000000000000000000000000",
     "E78E5402C7195568AC3678F7A3F60C66"},
    {"vt192", "000000000000000000000000000000000000000000000000", "80000000000000000000000000000000",
     "B10B271BA25257E1294F2B51F076D0D9"},
    {"vk256", "8000000000000000000000000000000000000000000000000000000000000000", "00000000000000000000000000000000",
     "ABED96E766BF28CBC0EBD21A82EF0819"},
    {"vt256", "0000000000000000000000000000000000000000000000000000000000000000", "80000000000000000000000000000000",
     "DA5A7992B1B4AE6F8C004BC8A7DE5520"},
};

// In the class's byte order a key is that same number, first byte most significant, so its bytes are
// the digits as written; a block's bytes are words least significant byte first, so the digits reversed.
QByteArray keyBytes(const char* hex) {
    return QByteArray::fromHex(hex);
}

QByteArray blockBytes(const char* hex) {
    QByteArray bytes = QByteArray::fromHex(hex);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

class SerpentSubmissionVectors : public testing::TestWithParam<SubmissionVector> {};

TEST_P(SerpentSubmissionVectors, EnciphersToThePublishedCiphertext) {
    const SubmissionVector& v = GetParam();
    Serpent cipher(keyBytes(v.key), 0, 1);
    EXPECT_EQ(cipher.Encrypt(blockBytes(v.plaintext)).toHex(), blockBytes(v.ciphertext).toHex());
}

TEST_P(SerpentSubmissionVectors, DeciphersBackToThePlaintext) {
    const SubmissionVector& v = GetParam();
    Serpent cipher(keyBytes(v.key), 1, 1);
    EXPECT_EQ(cipher.Decrypt(blockBytes(v.ciphertext)).toHex(), blockBytes(v.plaintext).toHex());
}

INSTANTIATE_TEST_SUITE_P(AesSubmission, SerpentSubmissionVectors, testing::ValuesIn(kVectors),
                         [](const testing::TestParamInfo<SubmissionVector>& info) { return info.param.name; });

} // namespace
