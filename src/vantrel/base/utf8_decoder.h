#pragma once
// The one UTF-8 decoder of the program, a byte at a time, so that text read whole and a
// caller's keys split across reads follow the same rules: only the shortest form of a
// character, no surrogates, nothing past U+10FFFF.
#include <cstdint>

namespace vantrel {

// Decodes UTF-8 a byte at a time.
class Utf8Decoder {
 public:
  // What a byte did.
  enum class Step : uint8_t {
    kMore,       // the byte belongs to a character still to be completed
    kCharacter,  // a character is complete: Code() holds it
    kMalformed,  // the bytes since the last character are no UTF-8 and are dropped
  };

  // Takes the next byte and says what it did. After kMalformed with Again() true, the
  // byte cut the sequence short and starts afresh: it is to be given once more.
  Step Take(uint8_t byte);
  // The character the last kCharacter completed.
  char32_t Code() const { return code_; }
  // Whether the byte that gave the last kMalformed is to be given once more.
  bool Again() const { return again_; }
  // Whether a character has begun and is not complete yet.
  bool Pending() const { return pending_ > 0; }

 private:
  char32_t code_ = 0;
  int pending_ = 0;  // continuation bytes still to come
  int length_ = 0;   // length of the sequence being read
  bool again_ = false;
};

}  // namespace vantrel
