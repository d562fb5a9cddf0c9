#include "game/royalty_board.h"

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/score_file.h"
#include "records/centre_text.h"
#include "records/maker_notice.h"
#include "records/question_record.h"
#include "vantrel/base/file_lookup.h"
#include "vantrel/base/number_text.h"
#include "vantrel/base/runtime_fault.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/base/write_access.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/door_startup.h"
#include "vantrel/door/error_log.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/terminal/door_print.h"

namespace qzm {

using namespace vantrel;

namespace {

constexpr size_t kShownEntries = kRoyaltyBoardEntries;
constexpr int kBoardWidth = 79;
constexpr size_t kBulletinNameLength = 27;
const std::string kEsc = "\x1B";

std::string Line(char left, char fill, size_t count, char right) {
  return std::string(1, left) + std::string(count, fill) + std::string(1, right);
}

// 77 fill characters and two ends make the 79 columns of kBoardWidth, so the bulletins use the
// wide lines without centring them.
const std::string kWideTop = Line('\xD5', '\xCD', 77, '\xB8');
const std::string kWideSeparator = Line('\xC6', '\xCD', 77, '\xB5');
const std::string kWideBottom = Line('\xD4', '\xCD', 77, '\xBE');
const std::string kEmptyRow = Line('\xB3', ' ', 77, '\xB3');
const std::string kSmallTop = Line('\xDA', '\xC4', 45, '\xBF');
const std::string kSmallBottom = Line('\xC0', '\xC4', 45, '\xD9');
// Has to fill the 77 columns between the border characters, and its words stand over the fields
// that EntryLine spaces out, so change the two together.
const std::string kColumnHeadings =
    "         NAME                    Date      PCT     #QUES   #RIGHT   POINTS   ";

std::string BoardTitle(const std::string& doorName) {
  return "\xB0 \xB1 \xB2  " + doorName + " \xB2 \xB1 \xB0";
}

// Right-aligned in three characters; a wider value is written whole after a "%".
std::string ThreeWide(int value) {
  // 7 becomes two blanks and "7", while 1000 becomes "%1000". The length test must come first,
  // since 3 minus a larger unsigned size would wrap round to a huge count.
  std::string digits = NumberText(value);
  if (digits.size() > 3) return "%" + digits;
  return std::string(3 - digits.size(), ' ') + digits;
}

// AtCode is written alone; Ansi and Plain are written as a pair.
enum class Variant { AtCode, Ansi, Plain };

// The colour codes of one bulletin variant; the plain one has none.
struct Codes {
  // CodesFor fills these by position, so a member added or moved here must be added or moved in
  // its lists too. The box colour is for the small heading box, the frame colour for the wide
  // table.
  std::string title, notice1, notice2, box, heading, frame, headings, name, rest;
};

Codes CodesFor(Variant variant) {
  switch (variant) {
    case Variant::AtCode:
      return {"@0C@", "@0F@", "@09@", "@0A@", "@0B@", "@0F@", "@0D@", "@0E@", "@0B@"};
    case Variant::Ansi:
      return {kEsc + "[1;31m", kEsc + "[1;37m", kEsc + "[1;34m", kEsc + "[1;32m", kEsc + "[1;34m",
              kEsc + "[1;37m", kEsc + "[1;35m", kEsc + "[1;33m", kEsc + "[1;36m"};
    case Variant::Plain:
      break;
  }
  // Every code is then an empty string, so the line builders can insert codes without asking which
  // variant they serve.
  return {};
}

std::vector<std::string> BulletinHeader(Variant variant, const std::string& doorName) {
  const Codes c = CodesFor(variant);
  // The heading box returns to the box colour after its title.
  const std::string afterHeading = variant == Variant::Plain ? "" : c.box;
  std::string first = variant == Variant::AtCode ? "@CLS@"
                      : variant == Variant::Ansi ? kEsc + "[2J" + kEsc + "[H"
                                                 : "\x0C";
  return {
      first,
      "",
      c.title + CentreText(BoardTitle(doorName), kBoardWidth),
      c.notice1 + CentreText(kMakerNoticeLine1, kBoardWidth),
      c.notice2 + CentreText(kMakerNoticeLine2, kBoardWidth),
      c.box + CentreText(kSmallTop, kBoardWidth),
      "                \xB3             " + c.heading + "Top Fifteen Scores" + afterHeading +
          "              \xB3",
      CentreText(kSmallBottom, kBoardWidth),
      "",
      c.frame + kWideTop,
      "\xB3" + c.headings + kColumnHeadings + c.frame + "\xB3",
      c.frame + kWideSeparator,
      kEmptyRow,
  };
}

// A name as a bulletin shows it: control bytes as blanks (records stored before names
// were cleaned, too), and every at-sign followed by a blank, since a code never holds
// one, so a name can neither make nor end a code. That holds for the ANSI and plain
// bulletins as well: boards expand the codes in any file they show.
std::string BulletinName(const std::string& playerName) {
  const std::string name = BlankControlBytes(playerName);
  std::string plain;
  for (const char c : name) {
    plain += c;
    if (c == '@') plain += ' ';
  }
  plain = PadRight(plain, kBulletinNameLength);
  // A colour code may follow the name at once: no at-sign may stand right before it.
  if (plain.back() == '@') plain.back() = ' ';
  return plain;
}

std::string EntryLine(Variant variant, const ScoreRecord& record, int16_t points) {
  const Codes c = CodesFor(variant);
  return "\xB3 " + c.name + BulletinName(PadRight(record.playerName, kPlayerNameLength)) + c.rest +
         "   " + PadRight(record.playDate, kPlayDateLength) + " " + "   " +
         ThreeWide(record.percentRight) + "      " + ThreeWide(record.questionsAnswered) +
         "      " + ThreeWide(record.answersRight) + "      " + ThreeWide(points) + "    " +
         c.frame + "\xB3";
}

// Record n of the file as read; beyond its end a record of zero bytes, as a read
// past the end of a record file gives.
ScoreRecord RecordAt(const std::vector<ScoreRecord>& records, int32_t number) {
  // Number 0 would otherwise turn into a huge index when 1 is taken off.
  if (number < 1) Fault(kBadRecordNumber);
  // With three records, number 3 is index 2 and number 4 already gets the blank record.
  if (static_cast<size_t>(number) > records.size()) return DecodeScoreRecord("");
  return records[static_cast<size_t>(number) - 1];
}

// Resolves the name with the same call as CheckBulletinPaths, so the path compared there is the
// one written here.
void WriteBulletin(const std::string& path, const std::vector<std::string>& lines) {
  WriteTextLines(ResolveFileName(path), lines, WriteMode::Replace);
}

constexpr int kBadFileName = 64;

// "y" counts as well; any other setting, an empty one included, means the Ansi and Plain pair. The
// path check and the writer both ask here, so they agree on which files are involved.
bool AtCodeVariant(const GameSettings& settings) {
  return UpperCase(settings.atCodeBulletin) == "Y";
}

// The files the door reads or writes for itself, as the paths it opens them by.
std::vector<std::string> OwnFiles(const Game& game) {
  const SessionRecord& s = game.door.session;
  std::vector<std::string> files = {
      ResolveFileName(kQuestionBankName), ScoreFilePathOf(game.settings),
      ResolveFileName(s.doorId + ".LOG"), ResolveFileName(kErrorLogName)};
  // The screens the door shows, whatever their names.
  std::error_code error;
  if (!game.settings.screensDirectory.empty())
    for (const auto& entry :
         std::filesystem::directory_iterator(game.settings.screensDirectory, error))
      files.push_back(entry.path().string());
  const std::string config = ParseCommandLine(game.door.commandLine).configPath;
  if (!config.empty()) files.push_back(ResolveFileName(config));
  const std::string& drop = s.dropFilePath;
  if (!drop.empty()) {
    files.push_back(ResolveFileName(drop));
    // The companion files the write-back replaces beside the drop file.
    if (s.dropFileKind == DropFileKind::UserinfoDat && drop.size() >= 12)
      files.push_back(ResolveFileName(drop.substr(0, drop.size() - 12) + "DOOR.SYS"));
    if (s.dropFileKind == DropFileKind::UsersSys && drop.size() >= 9)
      files.push_back(ResolveFileName(drop.substr(0, drop.size() - 9) + "PCBOARD.SYS"));
  }
  return files;
}

}  // namespace

void CheckBulletinPaths(const Game& game) {
  const GameSettings& settings = game.settings;
  std::vector<std::string> bulletins = {settings.bulletinPath};
  if (!AtCodeVariant(settings)) bulletins.push_back(settings.plainBulletinPath);
  const std::vector<std::string> ownFiles = OwnFiles(game);
  // Each of the door's files is looked up once, however many bulletins are held to it.
  std::vector<FileIdentity> own;
  own.reserve(ownFiles.size());
  for (const std::string& file : ownFiles) own.emplace_back(file);
  for (size_t b = 0; b < bulletins.size(); ++b) {
    const std::string& bulletin = bulletins[b];
    if (Trim(bulletin).empty())
      throw RuntimeFault(
          kBadFileName, __LINE__, ParseCommandLine(game.door.commandLine).configPath,
          "line " + NumberText(static_cast<int64_t>(b) + 8) + " names no bulletin file");
    const std::string resolved = ResolveFileName(bulletin);
    // Written by replacing what is there: never a device, a FIFO, a socket, a folder.
    if (std::optional<std::string> what = OtherThanRegularFile(resolved))
      throw RuntimeFault(kBadFileName, __LINE__, bulletin,
                         "a bulletin path must name a regular file or a new name in an existing "
                         "directory, not " +
                             *what);
    const FileIdentity path(resolved);
    for (size_t k = 0; k < own.size(); ++k) {
      if (path.SameFileAs(own[k]))
        throw RuntimeFault(kBadFileName, __LINE__, bulletin,
                           "a bulletin path may not name the door's own file " + ownFiles[k]);
    }
  }
}

std::vector<ScoreRecord> BoardRecords(const Game& game,
                                      const std::function<ScoreRecord(int32_t)>& recordAt) {
  // Fewer standings give a shorter list, and none gives an empty one, which leaves a board with
  // headings and borders alone.
  const size_t shown = std::min(game.standings.size(), kShownEntries);
  std::vector<ScoreRecord> records;
  for (size_t k = 0; k < shown; ++k) {
    // Checked before the call, so a recordAt function is never asked for a number below 1.
    if (game.standings[k].recordNumber < 1) Fault(kBadRecordNumber);
    records.push_back(recordAt(game.standings[k].recordNumber));
  }
  return records;
}

void WriteRoyaltyBulletins(Game& game, const std::vector<ScoreRecord>& shown) {
  const GameSettings& settings = game.settings;
  CheckBulletinPaths(game);
  // Each bulletin is written whole, so the BBS never shows a half-written board.
  auto bulletin = [&](Variant variant) {
    std::vector<std::string> lines = BulletinHeader(variant, game.door.session.doorName);
    // Needs a list no longer than game.standings, as BoardRecords returns it; a longer one would
    // index past the end.
    for (size_t k = 0; k < shown.size(); ++k)
      lines.push_back(EntryLine(variant, shown[k], game.standings[k].points));
    lines.push_back(kWideBottom);
    lines.push_back(variant == Variant::AtCode ? "@PAUSE@" : "");
    return lines;
  };
  if (AtCodeVariant(settings)) {
    WriteBulletin(settings.bulletinPath, bulletin(Variant::AtCode));
  } else {
    WriteBulletin(settings.bulletinPath, bulletin(Variant::Ansi));
    WriteBulletin(settings.plainBulletinPath, bulletin(Variant::Plain));
  }
}

// Nothing here clears the screen, so the caller has to do that if old text must not show between
// the entries.
void ShowRoyaltyBoard(Game& game, const std::vector<ScoreRecord>& shown) {
  Door& door = game.door;
  DoorPrint(door, "     =- Zavuri Vodedov -=     ",
            {.fg = 14, .bg = 1, .row = 1, .column = 1, .centre = 1});
  DoorPrint(door, "       Name                       Date     Pct    #Ques   #Right    Points     ",
            {.fg = 0, .bg = 3, .row = 3, .column = 1, .centre = 1});
  DoorPrint(door, kWideTop, {.fg = 15, .bg = 4, .row = 4, .column = 1, .centre = 1});
  for (size_t k = 0; k < shown.size(); ++k) {
    const ScoreRecord& record = shown[k];
    const int row = 5 + static_cast<int>(k);
    DoorPrint(door, "\xB3", {.fg = 15, .bg = 4, .row = row, .column = 1});
    // Stored names can hold control bytes, which would otherwise reach the caller's terminal.
    DoorPrint(door, PadRight(BlankControlBytes(record.playerName), kPlayerNameLength),
              {.fg = 10, .row = row, .column = 3});
    DoorPrint(door, PadRight(record.playDate, kPlayDateLength),
              {.fg = 10, .row = row, .column = 33});
    DoorPrint(door, SignedText(record.percentRight), {.fg = 10, .row = row, .column = 44});
    DoorPrint(door, SignedText(record.questionsAnswered), {.fg = 10, .row = row, .column = 52});
    DoorPrint(door, SignedText(record.answersRight), {.fg = 10, .row = row, .column = 60});
    DoorPrint(door, SignedText(game.standings[k].points), {.fg = 11, .row = row, .column = 70});
    DoorPrint(door, "\xB3", {.fg = 15, .bg = 4, .row = row, .column = 79});
  }
  // Stays on row 20 however few entries there are, with the unused rows left open above it.
  DoorPrint(door, kWideBottom, {.fg = 15, .bg = 4, .row = 20, .column = 1, .centre = 1});
}

void RoyaltyBoard(Game& game, const std::vector<ScoreRecord>& records) {
  const std::vector<ScoreRecord> shown =
      BoardRecords(game, [&records](int32_t number) { return RecordAt(records, number); });
  // Written before the board is shown, so a refused bulletin path raises its fault before any of
  // the board is on screen.
  WriteRoyaltyBulletins(game, shown);
  ShowRoyaltyBoard(game, shown);
}

}  // namespace qzm
