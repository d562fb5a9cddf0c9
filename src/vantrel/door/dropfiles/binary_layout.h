#pragma once
// Fixed-offset binary records (the PCBoard drop files and user file) described as tables
// of offset, length and codec. Each codec reads its bytes into the session record and,
// where the field goes back to the BBS, writes the session's value over the bytes that
// were read, so everything the table does not patch stays as the BBS wrote it.
// Integers are little-endian; nothing here touches a file, the clock or the Door.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "vantrel/door/session_record.h"

namespace vantrel {

// Byte-level access to a record image; offsets past the image read as zero bytes.
uint8_t ByteAt(std::string_view image, size_t offset);
int16_t Int16At(std::string_view image, size_t offset);
int32_t Int32At(std::string_view image, size_t offset);
void PutInt16(std::span<char> bytes, int16_t value);
void PutInt32(std::span<char> bytes, int32_t value);
// The text into the bytes, cut or padded with blanks to their width.
void PutText(std::span<char> bytes, std::string_view text);
// A fixed-width text field: NUL bytes count as blanks (some packages pad with them),
// then blanks are trimmed from both ends.
std::string FieldText(std::string_view bytes);

struct FieldCodec {
  void (*read)(std::string_view bytes, SessionRecord& s);
  // Null for a field that goes back as it was read. The bytes hold what was read.
  void (*write)(const SessionRecord& s, std::span<char> bytes);
};

// Which reads take a field: some PCBOARD.SYS and user-file fields are left to the
// USERS.SYS record when the PCBOARD.SYS only comes beside one.
enum class FieldScope { Always, OwnRecordOnly };

struct BinaryField {
  size_t offset;
  size_t length;
  FieldCodec codec;
  FieldScope scope = FieldScope::Always;
};

// Reads every field of the layout from the image (missing bytes read as zeros).
void ParseFields(std::span<const BinaryField> layout, std::string_view image, bool ownRecord,
                 SessionRecord& s);
// The image with the fields that go back patched from the session; its length kept.
std::string PatchFields(std::span<const BinaryField> layout, std::string image,
                        const SessionRecord& s);

// Codecs. Read and Write name the fields read into and written from; without a Write
// the bytes go back as they were read.
namespace codec {

// "-1" for on, anything else off; written as "-1" or " 0".
template <auto Read, auto Write = nullptr>
constexpr FieldCodec Flag() {
  FieldCodec c{[](std::string_view b, SessionRecord& s) { s.*Read = b == "-1"; }, nullptr};
  if constexpr (std::is_member_pointer_v<decltype(Write)>)
    c.write = [](const SessionRecord& s, std::span<char> b) { PutText(b, s.*Write ? "-1" : " 0"); };
  return c;
}

template <auto Read>
constexpr FieldCodec Text() {
  return {[](std::string_view b, SessionRecord& s) { s.*Read = FieldText(b); }, nullptr};
}

// The bytes exactly as read, written back from the field when it holds as many.
template <auto Field>
constexpr FieldCodec RawText() {
  return {[](std::string_view b, SessionRecord& s) { s.*Field = std::string(b); },
          [](const SessionRecord& s, std::span<char> b) {
            if ((s.*Field).size() == b.size()) PutText(b, s.*Field);
          }};
}

template <auto Read, auto Write = nullptr>
constexpr FieldCodec Int16() {
  FieldCodec c{[](std::string_view b, SessionRecord& s) { s.*Read = Int16At(b, 0); }, nullptr};
  if constexpr (std::is_member_pointer_v<decltype(Write)>)
    c.write = [](const SessionRecord& s, std::span<char> b) { PutInt16(b, s.*Write); };
  return c;
}

template <auto Read>
constexpr FieldCodec Int32() {
  return {[](std::string_view b, SessionRecord& s) { s.*Read = Int32At(b, 0); }, nullptr};
}

// One byte read as its value, 0 to 255.
template <auto Read>
constexpr FieldCodec ByteValue() {
  return {[](std::string_view b, SessionRecord& s) { s.*Read = ByteAt(b, 0); }, nullptr};
}

}  // namespace codec

}  // namespace vantrel
