#pragma once
// MASTER.DAT, the question bank: headerless 153-byte records, record 1 at byte 0, in
// the start directory. The game only reads it.
//
//   offset  width  field
//        0     36  questionPart1   text, blank-padded
//       36     36  questionPart2   text, blank-padded
//       72     20  answerText1     text, blank-padded
//       92     20  answerText2
//      112     20  answerText3
//      132     20  answerText4
//      152      1  correctAnswer   the digit "1" to "4" of the right answer
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/record_file.h"

namespace qzm {

inline constexpr size_t kQuestionRecordLength = 153;
inline constexpr const char* kQuestionBankName = "MASTER.DAT";

struct QuestionRecord {
  std::string questionPart1;
  std::string questionPart2;
  std::array<std::string, 4> answerTexts;  // answerText1 to answerText4
  char correctAnswer = ' ';
};

// Bytes missing at the end of a short record, and NUL bytes, read as blanks: a record
// past the end of the file is a blank question that no guess answers.
QuestionRecord DecodeQuestionRecord(std::string_view bytes);
// The question as one line: the first part without its trailing blanks, a blank, then
// the second part as stored.
std::string QuestionLine(const QuestionRecord& record);
// The right answer's number, 0 when the stored character is not a digit.
int CorrectAnswerNumber(const QuestionRecord& record);

// MASTER.DAT opened for reading; fault 53 when it is missing.
class QuestionBank {
 public:
  QuestionBank();
  QuestionRecord Read(int64_t recordNumber) const;

 private:
  RecordFile file_;
};

}  // namespace qzm
