#pragma once
// The 8 x 8 dot font of the block-letter banner: the printable ASCII characters 32 to
// 126, one byte per dot row from the top, the most significant bit the leftmost dot.
#include <array>
#include <cstdint>

namespace vantrel {

using BannerGlyphRows = std::array<uint8_t, 8>;

// The glyph of a character code; nullptr for codes that have none.
const BannerGlyphRows* BannerGlyph(uint8_t code);

}  // namespace vantrel
