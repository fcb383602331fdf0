/*
 * Checks that Serpent gives the same result whether data arrives at once or in pieces of any
 * listed size. Encrypt and Decrypt return whole 16-byte blocks and hold the rest back for the next
 * call; the Finish methods hand out what is left, unenciphered. Each StreamCase lists input sizes
 * and the output sizes they must produce, and feed plays them through either direction. The cases
 * run in both ECB and CBC mode.
 */
#include "plugins/cipher/Serpent.h"
#include "tests/plugins/cipher/CipherTestData.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace {

constexpr int kECB = 1;
constexpr int kCBC = 2;

// Both vectors need the same length, since feed reads them with one index.
struct StreamCase {
    const char* name;
    std::vector<int> pieces;   // the sizes of successive Encrypt (or Decrypt) inputs
    std::vector<int> produced; // what each of those calls returns
};

// Each output is the largest multiple of 16 within the pending bytes plus the new piece.
// TailLeftPending: 33 gives 32 and keeps 1; 1 + 50 = 51 gives 48 and keeps 3.
const StreamCase kCases[] = {
    {"Empty", {0}, {0}},
    {"OneBlock", {16}, {16}},
    {"TwentyBytes", {20}, {16}},
    {"TenTenTwelve", {10, 10, 12}, {0, 16, 16}},
    {"NeverCompletesABlock", {5, 3, 7}, {0, 0, 0}},
    {"LastByteCompletesTheBlock", {15, 1}, {0, 16}},
    {"EmptyInputInBetween", {9, 0, 9}, {0, 0, 16}},
    {"CompletesThenWholeBlocks", {7, 41}, {0, 48}},
    {"TailLeftPending", {33, 50}, {32, 48}},
    {"Mixed", {1, 31, 17, 64, 3, 140}, {0, 32, 16, 64, 0, 144}},
};

class SerpentStreaming : public testing::TestWithParam<std::tuple<StreamCase, int>> {
protected:
    const StreamCase& streamCase() const { return std::get<0>(GetParam()); }
    // Same key and IV each time, so two fresh objects start from equal states and their outputs
    // can be compared.
    Serpent fresh() const { return Serpent(TestBytes(32, 5), 2, std::get<1>(GetParam()), TestBytes(16, 6)); }
    int total() const { return std::accumulate(streamCase().pieces.begin(), streamCase().pieces.end(), 0); }

    // Feeds data in the case's pieces and checks what every call returns; gives the joined results.
    template <typename Step> QByteArray feed(const QByteArray& data, Step step) const {
        QByteArray joined;
        int at = 0;
        for (size_t i = 0; i < streamCase().pieces.size(); ++i) {
            const int size = streamCase().pieces[i];
            // The step is either Encrypt or Decrypt. Both must return the same sizes, so one
            // produced list serves the two directions.
            const QByteArray out = step(data.mid(at, size));
            EXPECT_EQ(out.size(), streamCase().produced[i]) << "call " << i;
            joined += out;
            at += size;
        }
        return joined;
    }
};

TEST_P(SerpentStreaming, EncryptInPiecesEqualsEncryptAtOnce) {
    const QByteArray plain = TestBytes(total(), 1);
    Serpent atOnce = fresh();
    Serpent inPieces = fresh();
    const QByteArray joined = feed(plain, [&](const QByteArray& piece) { return inPieces.Encrypt(piece); });
    EXPECT_EQ(joined.toHex(), atOnce.Encrypt(plain).toHex());

    // The bytes past the last whole block. TwentyBytes leaves 20 % 16 = 4 of them, and they come
    // out as plaintext.
    const QByteArray tail = plain.right(total() % 16);
    EXPECT_EQ(inPieces.FinishEncrypt().toHex(), tail.toHex());
    // Finish doesn't clear the pending bytes.
    EXPECT_EQ(inPieces.FinishEncrypt().toHex(), tail.toHex()) << "a second Finish gives the same bytes";
}

TEST_P(SerpentStreaming, DecryptInPiecesGivesBackThePlaintext) {
    const QByteArray plain = TestBytes(total(), 2);
    Serpent encipher = fresh();
    QByteArray cipher = encipher.Encrypt(plain);
    // Encrypt returned whole blocks only; adding the tail brings the ciphertext to the length of
    // the plaintext.
    cipher += encipher.FinishEncrypt();
    ASSERT_EQ(cipher.size(), plain.size());
    ASSERT_EQ(cipher.right(total() % 16), plain.right(total() % 16)) << "the tail stays as it was";

    Serpent decipher = fresh();
    // The pieces are cut from ciphertext of the same total length, so the case's sizes still fit.
    const QByteArray joined = feed(cipher, [&](const QByteArray& piece) { return decipher.Decrypt(piece); });
    const QByteArray tail = decipher.FinishDecrypt();
    EXPECT_EQ((joined + tail).toHex(), plain.toHex());
    EXPECT_EQ(decipher.FinishDecrypt().toHex(), plain.right(total() % 16).toHex());
}

INSTANTIATE_TEST_SUITE_P(Pieces, SerpentStreaming,
                         testing::Combine(testing::ValuesIn(kCases), testing::Values(kECB, kCBC)),
                         [](const testing::TestParamInfo<std::tuple<StreamCase, int>>& info) {
                             // GoogleTest needs unique names of letters, digits and underscores,
                             // so the mode is added to tell the two runs of a case apart.
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) == kCBC ? "_CBC" : "_ECB");
                         });

TEST(SerpentPending, FreshObjectHasNothingPending) {
    Serpent cipher(TestBytes(16, 1), 2, kECB);
    EXPECT_TRUE(cipher.FinishEncrypt().isEmpty());
    EXPECT_TRUE(cipher.FinishDecrypt().isEmpty());
    EXPECT_TRUE(cipher.Encrypt(QByteArray()).isEmpty());
    EXPECT_TRUE(cipher.Decrypt(QByteArray()).isEmpty());
}

// One object serves both directions. With a shared buffer, the 5 and 7 bytes would mix; together
// they make 12, still short of a block, so only the Finish calls can show it.
TEST(SerpentPending, EachDirectionKeepsItsOwnPendingBytes) {
    Serpent cipher(TestBytes(16, 1), 2, kECB);
    const QByteArray five = TestBytes(5, 2);
    const QByteArray seven = TestBytes(7, 3);
    EXPECT_TRUE(cipher.Encrypt(five).isEmpty());
    EXPECT_TRUE(cipher.Decrypt(seven).isEmpty());
    EXPECT_EQ(cipher.FinishEncrypt(), five);
    EXPECT_EQ(cipher.FinishDecrypt(), seven);
}

} // namespace
