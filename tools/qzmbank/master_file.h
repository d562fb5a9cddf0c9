#pragma once
// MASTER.DAT, the question bank: headerless 153-byte records, record n at byte
// 153 x (n - 1), text in code page 437 padded on the right with blanks, no terminator.
//
//   offset width field
//        0    36 questionPart1   first part of the question
//       36    36 questionPart2   its continuation (the game joins the two with one blank)
//       72    20 answerText1
//       92    20 answerText2
//      112    20 answerText3
//      132    20 answerText4
//      152     1 correctAnswer   the digit "1" to "4" of the right answer
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace qzm::bank {

inline constexpr size_t kRecordLength = 153;
inline constexpr size_t kQuestionPartWidth = 36;
inline constexpr size_t kAnswerWidth = 20;
inline constexpr int kBankRecords = 1750;

// Fields hold the stored bytes without the blank padding on the right.
struct QuestionRecord {
  std::string questionPart1;
  std::string questionPart2;
  std::array<std::string, 4> answerText;
  char correctAnswer = ' ';
  bool operator==(const QuestionRecord&) const = default;
};

// A record of 153 blanks: what fills a subject range that has fewer questions than records.
bool IsBlank(const QuestionRecord& record);
// Fields longer than their width are a programming error (std::invalid_argument); the
// builder rejects such input with a message first.
std::string EncodeRecord(const QuestionRecord& record);
QuestionRecord DecodeRecord(std::string_view bytes);
// The whole records of a file image, record 1 first; a partial record at the end is left out.
std::vector<QuestionRecord> DecodeMasterFile(std::string_view bytes);

struct SubjectRange {
  int subject;
  std::string_view name;
  std::string_view sourceName;  // the file name the shipped bank uses for it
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

// Nothing for a number outside 1-4 or a record outside 1-1750.
const SubjectRange* FindSubject(int subject);
const SubjectRange* SubjectOfRecord(int record);
// "subject 2 (Science and Nature)", for messages.
std::string SubjectLabel(const SubjectRange& range);

}  // namespace qzm::bank
