#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

// The Serpent block cipher itself (32 rounds, 128-bit blocks), on whole blocks.
//
// Byte order: the 16 bytes of a block are four 32-bit words, least significant byte first (bytes 0 to 3
// are word 0). The same bytes come out on every processor.
namespace serpent {

constexpr int kBlockBytes = 16;

// The 33 round keys of four words each.
using Subkeys = std::array<std::uint32_t, 132>;

// key: the eight words of a 256-bit key, word 0 the least significant; shorter keys come already
// extended by the Serpent rule (a 1 bit just above the key's highest bit).
Subkeys ExpandKey(const std::array<std::uint32_t, 8>& key);

// ECB over `blocks` whole blocks. in and out may be the same buffer, but must not overlap otherwise.
void EncryptBlocks(const Subkeys& subkeys, const unsigned char* in, unsigned char* out, std::size_t blocks);
void DecryptBlocks(const Subkeys& subkeys, const unsigned char* in, unsigned char* out, std::size_t blocks);

} // namespace serpent
