#pragma once
// The four subjects of the question bank and the MASTER.DAT records each one fills:
// the game's category menu asks them, qzmbank builds and checks the bank by them.
#include <array>
#include <string_view>

namespace qzm {

struct SubjectRange {
  int subject;
  std::string_view name;
  std::string_view sourceName;  // the file name the shipped bank's source uses for it
  int firstRecord;
  int lastRecord;
  int Size() const { return lastRecord - firstRecord + 1; }
};

inline constexpr std::array<SubjectRange, 4> kSubjects = {{
    {1, "Potpourri", "potpourri.txt", 1, 250},
    {2, "Science and Nature", "science_nature.txt", 251, 750},
    {3, "Sports and Recreation", "sports_recreation.txt", 751, 1250},
    {4, "Entertainment", "entertainment.txt", 1251, 1750},
}};

// The records the game reads: the last subject's end.
inline constexpr int kQuestionBankRecords = kSubjects.back().lastRecord;

// Nothing for a number outside 1-4 or a record outside 1-1750.
const SubjectRange* FindSubject(int subject);
const SubjectRange* SubjectOfRecord(int record);

}  // namespace qzm
