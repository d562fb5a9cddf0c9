#pragma once
// qzmbank's names for the MASTER.DAT record and the subject ranges, which live in the
// records library the game reads the bank with (records/question_record.h describes
// the layout), so the tool and the game can never disagree about a byte.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "records/question_record.h"
#include "records/subject_ranges.h"

namespace qzm::bank {

using qzm::QuestionRecord;
using qzm::SubjectRange;

inline constexpr size_t kRecordLength = kQuestionRecordLength;
inline constexpr int kBankRecords = kQuestionBankRecords;

using qzm::FindSubject;
using qzm::IsBlank;
using qzm::kSubjects;
using qzm::SubjectOfRecord;

inline std::string EncodeRecord(const QuestionRecord& record) {
  return EncodeQuestionRecord(record);
}
inline std::vector<QuestionRecord> DecodeMasterFile(std::string_view bytes) {
  return DecodeQuestionRecords(bytes);
}

// "subject 2 (Science and Nature)", for messages.
std::string SubjectLabel(const SubjectRange& range);

}  // namespace qzm::bank
