/*
 * Checks the Serpent S-box circuits, which work on bits spread over four words, against plain
 * lookup tables. apply feeds all 16 nibbles through a circuit in one call and collects the results
 * by bit position. The forward test compares them with the table directly, and the inverse test
 * looks them up in the same table to get back to the input. Each test runs once per box.
 */
#include "plugins/cipher/SerpentCircuits.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace {

using Circuit = void (*)(std::uint32_t&, std::uint32_t&, std::uint32_t&, std::uint32_t&);

// The eight S-boxes of the Serpent algorithm as published.
constexpr int kTables[8][16] = {
    {3, 8, 15, 1, 10, 6, 5, 11, 14, 13, 4, 2, 7, 0, 9, 12}, {15, 12, 2, 7, 9, 0, 5, 10, 1, 11, 14, 8, 6, 13, 3, 4},
    {8, 6, 7, 9, 3, 12, 10, 15, 13, 1, 14, 4, 0, 11, 5, 2}, {0, 15, 11, 8, 12, 9, 6, 3, 13, 1, 2, 4, 10, 7, 5, 14},
    {1, 15, 8, 3, 12, 0, 11, 6, 2, 5, 4, 10, 9, 14, 7, 13}, {15, 5, 2, 11, 4, 10, 9, 12, 0, 3, 14, 8, 13, 6, 7, 1},
    {7, 2, 12, 5, 8, 4, 6, 11, 14, 9, 1, 15, 13, 3, 10, 0}, {1, 13, 15, 0, 14, 8, 2, 11, 7, 4, 12, 10, 9, 3, 5, 6},
};

// The position is the box number and has to match the row in kTables; the same holds for kInverse.
const Circuit kForward[8] = {serpent::sbox0<std::uint32_t>, serpent::sbox1<std::uint32_t>,
                             serpent::sbox2<std::uint32_t>, serpent::sbox3<std::uint32_t>,
                             serpent::sbox4<std::uint32_t>, serpent::sbox5<std::uint32_t>,
                             serpent::sbox6<std::uint32_t>, serpent::sbox7<std::uint32_t>};
const Circuit kInverse[8] = {serpent::sboxInverse0<std::uint32_t>, serpent::sboxInverse1<std::uint32_t>,
                             serpent::sboxInverse2<std::uint32_t>, serpent::sboxInverse3<std::uint32_t>,
                             serpent::sboxInverse4<std::uint32_t>, serpent::sboxInverse5<std::uint32_t>,
                             serpent::sboxInverse6<std::uint32_t>, serpent::sboxInverse7<std::uint32_t>};

// Runs the circuit on the 16 nibbles 0..15 at once (nibble v in bit v, and again in bit v + 16) and
// reads back what came out in each bit position.
std::array<int, 32> apply(Circuit circuit) {
    std::uint32_t x[4] = {};
    // Word j takes bit j of each nibble. Nibble 6 is binary 0110, so bits 6 and 22 are set in x[1]
    // and x[2] only.
    for (int bit = 0; bit < 32; ++bit)
        for (int j = 0; j < 4; ++j)
            x[j] |= std::uint32_t((bit % 16) >> j & 1) << bit;
    circuit(x[0], x[1], x[2], x[3]);
    std::array<int, 32> out{};
    // Gathers one bit from each word back into a nibble. For S0, out[6] and out[22] become 5.
    for (int bit = 0; bit < 32; ++bit)
        for (int j = 0; j < 4; ++j)
            out[bit] |= int(x[j] >> bit & 1) << j;
    return out;
}

// The parameter is the box number, used as index into all three arrays.
class SerpentCircuits : public testing::TestWithParam<int> {};

TEST_P(SerpentCircuits, ForwardCircuitIsItsTable) {
    const int box = GetParam();
    const std::array<int, 32> out = apply(kForward[box]);
    for (int bit = 0; bit < 32; ++bit)
        EXPECT_EQ(out[bit], kTables[box][bit % 16]) << "S" << box << " of " << bit % 16;
}

// No inverse table is needed: S0 maps 0 to 3, so its inverse must give 0 for 3, and kTables[0][0]
// leads back to 3.
TEST_P(SerpentCircuits, InverseCircuitUndoesTheTable) {
    const int box = GetParam();
    const std::array<int, 32> out = apply(kInverse[box]);
    for (int bit = 0; bit < 32; ++bit)
        EXPECT_EQ(kTables[box][out[bit]], bit % 16) << "inverse S" << box << " of " << bit % 16;
}

// The end of Range is exclusive, so this runs boxes 0 to 7.
INSTANTIATE_TEST_SUITE_P(EachSbox, SerpentCircuits, testing::Range(0, 8));

} // namespace
