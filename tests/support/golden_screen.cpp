#include "support/golden_screen.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "vantrel/base/cp437.h"

namespace vantrel::test {

namespace {

constexpr int kColumns = LocalScreen::kColumns;
using Row = std::array<ScreenCell, kColumns>;

struct ScreenState {
  ScreenRows rows;
  std::vector<Row> cells;  // rows.first to rows.last
  int cursorRow = 1;
  int cursorColumn = 1;
  bool cursorVisible = true;
  int windowTop = 1;
  int windowBottom = LocalScreen::kRows;
  unsigned colour = 0x07;
};

ScreenState Capture(const LocalScreen& screen, ScreenRows rows) {
  ScreenState state{.rows = rows,
                    .cells = {},
                    .cursorRow = screen.CursorRow(),
                    .cursorColumn = screen.CursorColumn(),
                    .cursorVisible = screen.CursorVisible(),
                    .windowTop = screen.WindowTop(),
                    .windowBottom = screen.WindowBottom(),
                    .colour = screen.Attribute()};
  for (int row = rows.first; row <= rows.last; ++row) {
    Row cells;
    for (int column = 1; column <= kColumns; ++column)
      cells[static_cast<size_t>(column - 1)] = screen.CellAt(row, column);
    state.cells.push_back(cells);
  }
  return state;
}

// Blank and NUL, and blank and the no-break blank, would look alike.
char32_t Glyph(uint8_t byte) {
  if (byte == 0) return 0x2400;
  if (byte == 0xFF) return 0x237D;
  return Cp437ToUnicode(byte);
}

std::optional<uint8_t> ByteOfGlyph(char32_t glyph) {
  static const std::map<char32_t, uint8_t> kBytes = [] {
    std::map<char32_t, uint8_t> bytes;
    for (int byte = 0; byte < 256; ++byte)
      bytes[Glyph(static_cast<uint8_t>(byte))] = static_cast<uint8_t>(byte);
    return bytes;
  }();
  auto found = kBytes.find(glyph);
  if (found == kBytes.end()) return std::nullopt;
  return found->second;
}

// The code points of a UTF-8 text; nothing when it is not well formed.
std::optional<std::u32string> DecodeUtf8(std::string_view text) {
  std::u32string out;
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 0;
    if (length == 0 || i + length > text.size()) return std::nullopt;
    char32_t code = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : (lead & 0x0Fu);
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next >> 6) != 2) return std::nullopt;
      code = (code << 6) | (next & 0x3Fu);
    }
    out.push_back(code);
    i += length;
  }
  return out;
}

// Any printable ASCII but the blank, the bar that ends a row, the equals sign of the
// legend and the mark of a letter-less attribute.
constexpr std::string_view kLetters =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    "!$%&*+-?@^~()[]{}<>/\\:;,._'\"`";

// One letter per attribute, in the order the attributes first appear.
class Legend {
 public:
  void Add(const std::vector<Row>& rows) {
    for (const Row& row : rows)
      for (const ScreenCell& cell : row)
        if (!letters_.contains(cell.attr) && letters_.size() < kLetters.size()) {
          letters_[cell.attr] = kLetters[letters_.size()];
          order_.push_back(cell.attr);
        }
  }
  bool Set(char letter, uint8_t attr) {
    if (kLetters.find(letter) == std::string_view::npos || attrs_.contains(letter)) return false;
    attrs_[letter] = attr;
    letters_[attr] = letter;
    order_.push_back(attr);
    return true;
  }
  char LetterOf(uint8_t attr) const {
    auto found = letters_.find(attr);
    return found == letters_.end() ? '#' : found->second;
  }
  std::optional<uint8_t> AttrOf(char letter) const {
    auto found = attrs_.find(letter);
    if (found == attrs_.end()) return std::nullopt;
    return found->second;
  }
  std::string Line() const {
    std::string line = "legend";
    char hex[8];
    for (uint8_t attr : order_) {
      std::snprintf(hex, sizeof hex, " %c=%02X", LetterOf(attr), attr);
      line += hex;
    }
    return line;
  }

 private:
  std::map<uint8_t, char> letters_;
  std::map<char, uint8_t> attrs_;
  std::vector<uint8_t> order_;
};

std::string StateLine(const ScreenState& s) {
  char line[128];
  std::snprintf(line, sizeof line, "rows %d-%d; cursor %d,%d %s; window %d-%d; colour %02X",
                s.rows.first, s.rows.last, s.cursorRow, s.cursorColumn,
                s.cursorVisible ? "shown" : "hidden", s.windowTop, s.windowBottom, s.colour);
  return line;
}

std::string RowNumber(int row) {
  char number[8];
  std::snprintf(number, sizeof number, "%2d|", row);
  return number;
}

std::string TextOf(const Row& row) {
  std::string text;
  for (const ScreenCell& cell : row) text += EncodeUtf8(Glyph(cell.ch));
  return text;
}

std::string AttrsOf(const Row& row, const Legend& legend) {
  std::string attrs;
  for (const ScreenCell& cell : row) attrs += legend.LetterOf(cell.attr);
  return attrs;
}

std::string Form(const ScreenState& state) {
  Legend legend;
  legend.Add(state.cells);
  std::string form =
      "# A screen: the text of each row in code page 437 shown as Unicode (NUL as \xE2\x90\x80,"
      " 255 as \xE2\x8D\xBD),\n# then one legend letter per cell for its attribute.\n";
  form += StateLine(state) + "\n" + legend.Line() + "\ntext\n";
  for (size_t i = 0; i < state.cells.size(); ++i)
    form += RowNumber(state.rows.first + static_cast<int>(i)) + TextOf(state.cells[i]) + "|\n";
  form += "attributes\n";
  for (size_t i = 0; i < state.cells.size(); ++i)
    form +=
        RowNumber(state.rows.first + static_cast<int>(i)) + AttrsOf(state.cells[i], legend) + "|\n";
  return form;
}

// What stands between the row number's bar and the last bar of a row line.
std::optional<std::string_view> RowBody(std::string_view line) {
  const size_t open = line.find('|');
  const size_t close = line.rfind('|');
  if (open == std::string_view::npos || close <= open) return std::nullopt;
  return line.substr(open + 1, close - open - 1);
}

std::optional<ScreenState> Parse(const std::string& form, std::string& error) {
  std::vector<std::string> lines;
  std::istringstream in(form);
  for (std::string line; std::getline(in, line);)
    if (!line.starts_with("#")) lines.push_back(line);
  ScreenState state;
  char shown[16] = {};
  if (lines.size() < 3 ||
      std::sscanf(lines[0].c_str(), "rows %d-%d; cursor %d,%d %15[a-z]; window %d-%d; colour %x",
                  &state.rows.first, &state.rows.last, &state.cursorRow, &state.cursorColumn, shown,
                  &state.windowTop, &state.windowBottom, &state.colour) != 8) {
    error = "no state line";
    return std::nullopt;
  }
  state.cursorVisible = std::string_view(shown) == "shown";
  const int rowCount = state.rows.last - state.rows.first + 1;
  const size_t count = static_cast<size_t>(rowCount);
  if (state.rows.first < 1 || state.rows.last > LocalScreen::kRows ||
      state.rows.last < state.rows.first || lines.size() != 4 + 2 * count ||
      !lines[1].starts_with("legend") || lines[2] != "text" || lines[3 + count] != "attributes") {
    error = "not laid out as a screen";
    return std::nullopt;
  }
  Legend legend;
  std::istringstream entries(lines[1].substr(6));
  for (std::string entry; entries >> entry;) {
    unsigned attr = 0;
    if (entry.size() != 4 || entry[1] != '=' || std::sscanf(entry.c_str() + 2, "%2x", &attr) != 1 ||
        !legend.Set(entry[0], static_cast<uint8_t>(attr))) {
      error = "bad legend entry " + entry;
      return std::nullopt;
    }
  }
  state.cells.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const std::string where = "row " + std::to_string(state.rows.first + static_cast<int>(i));
    const auto text = RowBody(lines[3 + i]);
    const auto glyphs = text ? DecodeUtf8(*text) : std::nullopt;
    const auto attrs = RowBody(lines[4 + count + i]);
    if (!glyphs || glyphs->size() != kColumns || !attrs || attrs->size() != kColumns) {
      error = where + " is not 80 cells";
      return std::nullopt;
    }
    for (size_t column = 0; column < kColumns; ++column) {
      const auto byte = ByteOfGlyph((*glyphs)[column]);
      const auto attr = legend.AttrOf((*attrs)[column]);
      if (!byte || !attr) {
        error = where + ", column " + std::to_string(column + 1) + " has no byte or attribute";
        return std::nullopt;
      }
      state.cells[i][column] = {.ch = *byte, .attr = *attr};
    }
  }
  return state;
}

std::string CellText(const ScreenCell& cell) {
  char text[32];
  std::snprintf(text, sizeof text, "'%s' %02X", EncodeUtf8(Glyph(cell.ch)).c_str(), cell.attr);
  return text;
}

// Each differing row with both forms and a mark under each differing column.
std::string Differences(const ScreenState& golden, const ScreenState& shown) {
  std::string out;
  if (StateLine(golden) != StateLine(shown))
    out += "  golden " + StateLine(golden) + "\n  screen " + StateLine(shown) + "\n";
  Legend legend;
  legend.Add(golden.cells);
  legend.Add(shown.cells);
  int rowsListed = 0;
  for (size_t i = 0; i < golden.cells.size() && i < shown.cells.size(); ++i) {
    const Row& want = golden.cells[i];
    const Row& got = shown.cells[i];
    if (want == got) continue;
    if (++rowsListed > 8) {
      out += "  (more rows differ)\n";
      break;
    }
    std::string marks;
    std::string cells;
    int cellsListed = 0;
    for (size_t column = 0; column < kColumns; ++column) {
      const bool differs = want[column] != got[column];
      marks += differs ? '^' : ' ';
      if (differs && ++cellsListed <= 6)
        cells += "    column " + std::to_string(column + 1) + ": golden " + CellText(want[column]) +
                 ", screen " + CellText(got[column]) + "\n";
    }
    const std::string row = RowNumber(golden.rows.first + static_cast<int>(i));
    out += "row " + row.substr(0, 2) + ":\n";
    out += "  golden text  " + row + TextOf(want) + "|\n";
    out += "  screen text  " + row + TextOf(got) + "|\n";
    out += "  golden attrs " + row + AttrsOf(want, legend) + "|\n";
    out += "  screen attrs " + row + AttrsOf(got, legend) + "|\n";
    out += "                  " + marks + "\n" + cells;
  }
  if (rowsListed > 0) out += "  attributes: " + legend.Line() + "\n";
  return out;
}

bool UpdateWanted() {
  const char* update = std::getenv("QZM_UPDATE_GOLDEN");
  return update != nullptr && std::string_view(update) == "1";
}

}  // namespace

std::string GoldenScreenForm(const LocalScreen& screen, ScreenRows rows) {
  return Form(Capture(screen, rows));
}

testing::AssertionResult MatchesGoldenScreen(const LocalScreen& screen, std::string_view name,
                                             ScreenRows rows, const char* callerFile) {
  const std::filesystem::path directory = std::filesystem::path(callerFile).parent_path();
  return MatchesGoldenFile(screen, (directory / "testdata" / name).string(), rows);
}

testing::AssertionResult MatchesGoldenFile(const LocalScreen& screen, const std::string& file,
                                           ScreenRows rows) {
  namespace fs = std::filesystem;
  const fs::path path = file;
  const ScreenState shown = Capture(screen, rows);
  std::set<uint8_t> attrs;
  for (const Row& row : shown.cells)
    for (const ScreenCell& cell : row) attrs.insert(cell.attr);
  if (attrs.size() > kLetters.size())
    return testing::AssertionFailure() << "the screen holds " << attrs.size()
                                       << " attributes; a golden file takes " << kLetters.size();
  if (UpdateWanted()) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << Form(shown);
    return testing::AssertionSuccess() << "wrote " << path.string();
  }
  std::ifstream golden(path, std::ios::binary);
  if (!golden) {
    return testing::AssertionFailure() << "no golden screen " << path.string()
                                       << " (QZM_UPDATE_GOLDEN=1 writes it); the screen is:\n"
                                       << Form(shown);
  }
  std::stringstream text;
  text << golden.rdbuf();
  std::string error;
  const std::optional<ScreenState> wanted = Parse(text.str(), error);
  if (!wanted)
    return testing::AssertionFailure() << "golden screen " << path.string() << ": " << error;
  const std::string differences = Differences(*wanted, shown);
  if (differences.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "the screen differs from " << path.string() << " (QZM_UPDATE_GOLDEN=1 rewrites it):\n"
         << differences;
}

}  // namespace vantrel::test
