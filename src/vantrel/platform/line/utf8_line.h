#pragma once
// A caller on a UTF-8 terminal: the door's code page 437 goes out as UTF-8, and
// characters the caller types in UTF-8 come in as their code page 437 bytes.
#include <cstdint>
#include <string>
#include <string_view>

#include "vantrel/base/utf8_decoder.h"

namespace vantrel {

// The text in UTF-8: bytes below 0x80 pass unchanged (controls, escape sequences and
// plain text alike); the upper half becomes the UTF-8 of its glyph, box and block
// characters included.
std::string Cp437LineToUtf8(std::string_view text);
// The same, added to the end of out.
void AppendCp437AsUtf8(std::string& out, std::string_view text);

// Decodes the caller's UTF-8, a character split across reads included. A character
// with no place in the code page, or a malformed sequence, is dropped.
class Utf8InputDecoder {
 public:
  // The code page 437 bytes of the characters the bytes complete; an unfinished one
  // waits for the next bytes.
  std::string Feed(std::string_view bytes);

 private:
  Utf8Decoder decoder_;
};

}  // namespace vantrel
