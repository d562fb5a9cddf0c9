#include "league/export_cursor.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>

#include "league/board_key.h"
#include "league/league_text.h"

namespace qzm {

namespace {

constexpr std::string_view kCursorHeader = "QZMLEAGUE CURSOR 1";

std::optional<uint32_t> NamedNumber(std::string_view line, std::string_view name) {
  if (line.substr(0, name.size()) != name || line.size() <= name.size() + 1 ||
      line[name.size()] != ' ')
    return std::nullopt;
  line.remove_prefix(name.size() + 1);
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), value);
  if (error != std::errc() || end != line.data() + line.size() || value == 0) return std::nullopt;
  return value;
}

}  // namespace

RecordPrint PrintOfRecord(std::string_view recordBytes) {
  RecordPrint print{};
  crypto_generichash(print.data(), print.size(),
                     reinterpret_cast<const uint8_t*>(recordBytes.data()), recordBytes.size(),
                     nullptr, 0);
  return print;
}

std::string FormatExportCursor(const ExportCursor& cursor) {
  std::string text(kCursorHeader);
  text += "\nserial " + std::to_string(cursor.nextSerial) + "\nsequence " +
          std::to_string(cursor.nextSequence) + "\n";
  for (const RecordPrint& print : cursor.exported)
    text += HexText(print.data(), print.size()) + "\n";
  return text;
}

std::optional<ExportCursor> ParseExportCursor(std::string_view text) {
  const std::vector<std::string_view> lines = SplitLines(text);
  if (lines.size() < 3 || lines[0] != kCursorHeader) return std::nullopt;
  ExportCursor cursor;
  const std::optional<uint32_t> serial = NamedNumber(lines[1], "serial");
  const std::optional<uint32_t> sequence = NamedNumber(lines[2], "sequence");
  if (!serial || !sequence) return std::nullopt;
  cursor.nextSerial = *serial;
  cursor.nextSequence = *sequence;
  for (size_t i = 3; i < lines.size(); ++i) {
    RecordPrint print{};
    size_t written = 0;
    const char* end = nullptr;
    if (lines[i].size() != print.size() * 2 ||
        sodium_hex2bin(print.data(), print.size(), lines[i].data(), lines[i].size(), nullptr,
                       &written, &end) != 0 ||
        written != print.size())
      return std::nullopt;
    cursor.exported.push_back(print);
  }
  return cursor;
}

ExportCursor RebuildExportCursor(std::vector<std::pair<uint32_t, RecordPrint>> sent) {
  std::sort(sent.begin(), sent.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  ExportCursor cursor;
  for (const auto& [serial, print] : sent) cursor.exported.push_back(print);
  if (!sent.empty()) cursor.nextSerial = sent.back().first + 1;
  cursor.nextSequence = static_cast<uint32_t>(sent.size()) + 1;
  return cursor;
}

size_t ExportedPrefix(const std::vector<RecordPrint>& exported,
                      const std::vector<RecordPrint>& current) {
  if (current.size() >= exported.size() &&
      std::equal(exported.begin(), exported.end(), current.begin()))
    return exported.size();
  // After a purge: match the file's records in order against the list, skipping the
  // purged ones; the first record the rest of the list cannot account for is new.
  size_t next = 0;
  for (size_t i = 0; i < current.size(); ++i) {
    const auto found =
        std::find(exported.begin() + static_cast<std::ptrdiff_t>(next), exported.end(), current[i]);
    if (found == exported.end()) return i;
    next = static_cast<size_t>(found - exported.begin()) + 1;
  }
  return current.size();
}

}  // namespace qzm
