#pragma once
// MASTER.DAT, the question bank: headerless 153-byte records, record n at byte
// 153 x (n - 1), text in code page 437 padded on the right with blanks, no terminator.
// The game reads it record by record; qzmbank builds, dumps and checks whole images.
//
//   offset  width  field
//        0     36  questionPart1   first part of the question
//       36     36  questionPart2   its continuation (the game joins the two with one blank)
//       72     20  answerText1     text, blank-padded
//       92     20  answerText2
//      112     20  answerText3
//      132     20  answerText4
//      152      1  correctAnswer   the digit "1" to "4" of the right answer
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "vantrel/base/record_file.h"

namespace qzm {

using namespace vantrel;

inline constexpr size_t kQuestionRecordLength = 153;
inline constexpr size_t kQuestionPartWidth = 36;
inline constexpr size_t kAnswerWidth = 20;
inline constexpr const char* kQuestionBankName = "MASTER.DAT";

// The stored bytes of each field without the blank padding on the right; any other
// byte (a NUL included) is kept as stored, so qzmbank can report it.
struct QuestionRecord {
  std::string questionPart1{};
  std::string questionPart2{};
  std::array<std::string, 4> answerText{};  // answerText1 to answerText4
  char correctAnswer = ' ';
  bool operator==(const QuestionRecord&) const = default;
};

// Bytes missing at the end of a short record read as blanks: a record past the end of
// the file is a blank question that no guess answers.
QuestionRecord DecodeQuestionRecord(std::string_view bytes);
// Every text padded with blanks to its field. A text longer than its field is a
// programming error (std::invalid_argument); qzmbank rejects such input with a message
// first.
std::string EncodeQuestionRecord(const QuestionRecord& record);
// The whole records of a file image, record 1 first; a partial record at the end is
// left out.
std::vector<QuestionRecord> DecodeQuestionRecords(std::string_view bytes);
// A record of 153 blanks: what fills a subject range that has fewer questions than
// records.
bool IsBlank(const QuestionRecord& record);

// What the question screen shows. NUL bytes show as blanks.
// The question as one line: the first part without its trailing blanks, a blank, then
// the second part padded to its field.
std::string QuestionLine(const QuestionRecord& record);
// Answer 1 to 4 padded to its field.
std::string ShownAnswer(const QuestionRecord& record, int number);
// The right answer's number, 0 when the stored character is not a digit.
int CorrectAnswerNumber(const QuestionRecord& record);

// MASTER.DAT in the current directory opened for reading; fault 53 when it is missing.
class QuestionBank {
 public:
  QuestionBank();
  QuestionRecord Read(int64_t recordNumber) const;

 private:
  RecordFile file_;
};

}  // namespace qzm
