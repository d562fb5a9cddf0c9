#include "records/subject_ranges.h"

namespace qzm {

const SubjectRange* FindSubject(int subject) {
  for (const SubjectRange& range : kSubjects)
    if (range.subject == subject) return &range;
  return nullptr;
}

const SubjectRange* SubjectOfRecord(int record) {
  for (const SubjectRange& range : kSubjects)
    if (record >= range.firstRecord && record <= range.lastRecord) return &range;
  return nullptr;
}

}  // namespace qzm
