/*
 * Converts SFDOORS.DAT to session fields and back. One table, kLayout, drives both directions, and
 * the lines whose form depends on more than one field or rule are handled by hand after it.
 * Parsing also stores the lines as read in dropFileLines, and formatting starts from them, so a
 * session must be read before the lines marked Kept can go back unchanged. ReadSfdoorsDat and
 * WriteSfdoorsDat put the file access around these two steps.
 */
#include "vantrel/door/dropfiles/sfdoors_dat.h"

#include <vector>

#include "vantrel/base/number_text.h"
#include "vantrel/base/text.h"
#include "vantrel/base/text_file.h"
#include "vantrel/door/door.h"
#include "vantrel/door/drop_file_kind.h"
#include "vantrel/door/dropfiles/drop_file_io.h"

namespace vantrel {

namespace {

constexpr size_t kLineCount = 32;

using S = SessionRecord;
using enum Codec;
using enum Direction;

// Line 5 (the speed), 21 (error correction) and 27 (not kept, "0") are the session's.
const LineField kLayout[] = {
    {1, "user record number", &S::userRecordNumber, Number, Both, 0},
    {2, "caller's name", &S::userName, Trimmed},
    {3, "password", &S::password, Trimmed},
    {4, "caller's first name", &S::userFirstName, Trimmed},
    {6, "COM port", &S::comPortText},
    {7, "minutes remaining", &S::minutesLeft, Number, Read},
    {7, "minutes remaining", &S::minutesRemaining, Number, Write},
    Kept(8),
    Kept(9),
    Kept(10),  // "TRUE" for ANSI
    {11, "security level", &S::securityLevel, Number},
    {12, "uploads", &S::uploads, Number, Both, 0},
    {13, "downloads", &S::downloads, Number, Both, 0},
    {14, "minutes allowed per day", &S::dailyTimeLimit, Number, Both, 0},
    {15, "logon time in seconds", &S::logonSeconds, Number, Both, 0},
    Kept(16),
    Kept(17),
    Kept(18),
    Kept(19),
    Kept(20),
    Kept(22),
    Kept(23),
    {24, "node number", &S::nodeNumber, Number},
    Kept(25),  // 4294967295 for "unlimited" in one package
    Kept(26),
    {28, "kilobytes downloaded today", &S::dailyDownloadK, Number},
    {29, "kilobytes uploaded", &S::uploadK, Number},
    {30, "kilobytes downloaded", &S::downloadK, Number},
    {31, "home phone", &S::homePhone},
    {32, "calling from", &S::userCity},
};

bool IsTrue(const std::string& line) {
  return UpperCase(TrimField(line)) == "TRUE";
}

// A speed of 0 (or none) is the console; a word (a telnet or SSH marker) is a caller.
bool MeansConsole(std::string_view speed) {
  // The first character decides whether the speed is a number at all, so a word such as "TELNET"
  // is never judged by its numeric value. "00" is numeric and zero, so it means the console;
  // "2400" does not.
  if (speed.empty()) return true;
  const char first = speed[0];
  const bool numeric =
      (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
  return numeric && LeadingNumber(speed) == 0;
}

}  // namespace

void ParseSfdoorsDat(std::string_view bytes, const ReadContext& context, SessionRecord& s) {
  const std::vector<std::string> lines = SplitLines(bytes);
  // Must come before the direct uses of lines[5 - 1] to lines[21 - 1] below, which do not check
  // the size.
  RequireLines(lines, kLineCount);
  s.localDisplay = true;
  s.lastCallDate = DateMmDdYy(context.today);
  // Minutes since midnight, so 12:00 gives 720; the last minute of a day gives 1439, well inside
  // 16 bits.
  s.logonMinute = static_cast<int16_t>(context.hours * 60 + context.minutes);
  s.timesOn = 1;
  ParseLines(lines, kLayout, s);

  const std::string speed = TrimField(lines[5 - 1]);
  s.baudRate = LineValue(5, "connect speed", speed, MeansConsole) ? "LOCAL" : DisplayText(speed);
  s.comPort = LineValue(6, "COM port", lines[6 - 1], LeadingInt16);
  if (IsTrue(lines[10 - 1])) s.ansiMode = s.colourMode = true;
  s.logonTime = NumberText(s.logonSeconds / 3600) + ":" + NumberText(s.logonSeconds / 60 % 60);
  s.errorCorrecting = IsTrue(lines[21 - 1]);
  s.dropFileLines = lines;
}

std::string FormatSfdoorsDat(const SessionRecord& s) {
  std::vector<std::string> lines = FormatLines(kLayout, s, s.dropFileLines, kLineCount);
  // A reference, so the assignments below change the output line itself. A console session goes
  // back as "0" even when the file had "00" or an empty line.
  std::string& speed = lines[5 - 1];
  speed = s.baudRate == "LOCAL" ? "0" : s.baudRate;
  // The board's own spelling of a speed the door left alone (a word in UTF-8, padding).
  if (!s.dropFileLines.empty() && s.baudRate != "LOCAL" &&
      DisplayText(TrimField(s.dropFileLines[5 - 1])) == s.baudRate)
    speed = s.dropFileLines[5 - 1];
  lines[21 - 1] = s.errorCorrecting ? "TRUE" : "FALSE";
  lines[27 - 1] = "0";
  return JoinDropFileLines(lines);
}

void ReadSfdoorsDat(Door& door) {
  ReadTextDropFile(door, door.session.dropFilePath, {.kind = DropFileKind::SfdoorsDat},
                   [&](std::string_view bytes, const ReadContext& context) {
                     ParseSfdoorsDat(bytes, context, door.session);
                   });
}

void WriteSfdoorsDat(Door& door) {
  WriteTextDropFile(door.session.dropFilePath, FormatSfdoorsDat(door.session));
}

}  // namespace vantrel
