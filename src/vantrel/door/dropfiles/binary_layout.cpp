/*
 * Moves numbers and text between a record image and the session by walking a table of fields.
 * ParseFields hands each codec a copy of its bytes, and PatchFields lets codecs write straight
 * into the image it returns. The two treat a short image differently: reading fills the gap with
 * zeros, while patching skips a field that does not fit whole.
 */
#include "vantrel/door/dropfiles/binary_layout.h"

#include <algorithm>

#include "vantrel/base/text.h"

namespace vantrel {

uint8_t ByteAt(std::string_view image, size_t offset) {
  return offset < image.size() ? static_cast<uint8_t>(image[offset]) : 0;
}

int16_t Int16At(std::string_view image, size_t offset) {
  // The bytes FE FF join to 0xFFFE, which the signed cast turns into -2.
  const auto value = static_cast<uint16_t>(ByteAt(image, offset) | ByteAt(image, offset + 1) << 8);
  return static_cast<int16_t>(value);
}

int32_t Int32At(std::string_view image, size_t offset) {
  uint32_t value = 0;
  // Starts at the highest byte; the unsigned value keeps the shifts clear of signed overflow.
  for (size_t i = 4; i-- > 0;) value = value << 8 | ByteAt(image, offset + i);
  return static_cast<int32_t>(value);
}

namespace {
void PutLittleEndian(std::span<char> bytes, uint32_t value) {
  // The span's length decides how many bytes are written, lowest first.
  for (char& byte : bytes) {
    byte = static_cast<char>(value & 0xFF);
    value >>= 8;
  }
}
}  // namespace

void PutInt16(std::span<char> bytes, int16_t value) {
  PutLittleEndian(bytes, static_cast<uint16_t>(value));
}

void PutInt32(std::span<char> bytes, int32_t value) {
  PutLittleEndian(bytes, static_cast<uint32_t>(value));
}

void PutText(std::span<char> bytes, std::string_view text) {
  const size_t copied = std::min(text.size(), bytes.size());
  std::copy_n(text.begin(), copied, bytes.begin());
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(copied), bytes.end(), ' ');
}

std::string FieldText(std::string_view bytes) {
  std::string text(bytes);
  // Must come before Trim, so that NUL padding goes with the blanks; a NUL between letters stays
  // as a blank.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return Trim(text);
}

void ParseFields(std::span<const BinaryField> layout, std::string_view image, bool ownRecord,
                 SessionRecord& s) {
  for (const BinaryField& field : layout) {
    if (field.scope == FieldScope::OwnRecordOnly && !ownRecord) continue;
    // A short image reads as zero bytes past its end, as a record beyond a file's end.
    std::string bytes(field.length, '\0');
    // substr throws when the offset lies past the end, hence the test.
    if (field.offset < image.size())
      image.substr(field.offset, field.length).copy(bytes.data(), field.length);
    field.codec.read(bytes, s);
  }
}

std::string PatchFields(std::span<const BinaryField> layout, std::string image,
                        const SessionRecord& s) {
  for (const BinaryField& field : layout) {
    // In a 10-byte image, a 4-byte field at offset 8 is left alone.
    if (field.codec.write == nullptr || field.offset + field.length > image.size()) continue;
    field.codec.write(s, std::span<char>(image).subspan(field.offset, field.length));
  }
  return image;
}

}  // namespace vantrel
