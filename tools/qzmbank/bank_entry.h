#pragma once
// A question of the bank together with where it came from, and the messages about it.
#include <array>
#include <string>

#include "qzmbank/master_file.h"

namespace qzm::bank {

// A line of a source file, a record of a MASTER.DAT, or a whole file (neither set).
struct Place {
  std::string file;
  int line = 0;
  int record = 0;
};

struct Diagnostic {
  Place where;
  std::string message;
};

// "file:12: message", "file: record 7: message", "file: message" or just the message.
inline std::string FormatPlace(const Place& place) {
  if (place.line > 0) return place.file + ":" + std::to_string(place.line);
  if (place.record > 0) return place.file + ": record " + std::to_string(place.record);
  return place.file;
}

inline std::string FormatDiagnostic(const Diagnostic& diagnostic) {
  std::string place = FormatPlace(diagnostic.where);
  return place.empty() ? diagnostic.message : place + ": " + diagnostic.message;
}

struct BankEntry {
  QuestionRecord record;
  int subject = 0;  // 0 when its source never said
  Place question;
  Place part2;  // differs from question only where the source gave the parts apart
  std::array<Place, 4> answers;
};

}  // namespace qzm::bank
