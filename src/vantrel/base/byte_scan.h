#pragma once
// Finding the first of a few byte values in a text sixteen bytes at a time: the texts a
// door shows are mostly plain, and a byte-by-byte look at each of them is most of what
// a screen costs to draw.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vantrel {

namespace byte_scan_detail {
using Block = uint8_t __attribute__((vector_size(16)));
using Mask = int8_t __attribute__((vector_size(16)));

// The offset in the block of the first byte that is one of Bytes, or 16.
template <uint8_t... Bytes>
size_t FirstInBlock(Block block) {
  Mask found = ((block == Bytes) | ...);
  uint64_t halves[2];
  std::memcpy(halves, &found, sizeof halves);
  if ((halves[0] | halves[1]) == 0) return sizeof(Block);
  if constexpr (std::endian::native == std::endian::little) {
    return halves[0] != 0 ? static_cast<size_t>(std::countr_zero(halves[0])) / 8
                          : 8 + static_cast<size_t>(std::countr_zero(halves[1])) / 8;
  } else {
    size_t i = 0;
    while (found[i] == 0) ++i;
    return i;
  }
}
}  // namespace byte_scan_detail

// The offset of the first byte of text[from, size) that is one of Bytes, or size.
template <uint8_t... Bytes>
size_t FindFirstOfBytes(const char* text, size_t size, size_t from = 0) {
  using namespace byte_scan_detail;
  size_t i = from;
  for (; i + sizeof(Block) <= size; i += sizeof(Block)) {
    Block block;
    std::memcpy(&block, text + i, sizeof block);
    const size_t at = FirstInBlock<Bytes...>(block);
    if (at != sizeof(Block)) return i + at;
  }
  if (i >= size) return size;
  if (size - from >= sizeof(Block)) {
    // The last whole block ends the text; the bytes it shares with the one before were
    // found clean already.
    const size_t last = size - sizeof(Block);
    Block block;
    std::memcpy(&block, text + last, sizeof block);
    const size_t at = FirstInBlock<Bytes...>(block);
    return at != sizeof(Block) ? last + at : size;
  }
  for (; i < size; ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (((byte == Bytes) || ...)) return i;
  }
  return size;
}

}  // namespace vantrel
