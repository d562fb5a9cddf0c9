#pragma once
// Turns the records of MASTER.DAT back into question source text.
#include <string>
#include <vector>

#include "qzmbank/master_file.h"

namespace qzm::bank {

// The source text of one subject range: its 'subject' line, then one question per
// record (records[0] is record 1; records past the end count as blank). Records whose
// question the default split would divide differently, or whose right-answer byte is not
// 1-4, use the exact forms of the source format, so building the text gives the same
// bytes. The blank records at the end of the range are left out (the build fills them
// in again) and named in a comment.
std::string DumpSubject(const std::vector<QuestionRecord>& records, const SubjectRange& range);
// One record as a source of its own: a comment naming the record, its subject line and
// its block, which qzmbank replace puts back in place.
std::string DumpRecord(const QuestionRecord& record, int number);
// All four ranges, one after the other.
std::string DumpBank(const std::vector<QuestionRecord>& records);

}  // namespace qzm::bank
