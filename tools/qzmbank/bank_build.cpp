/*
 * Gives each question entry a slot worked out from its subject and its position among that
 * subject's entries. A first pass counts entries per subject so that an overflow message can name
 * the full count; the second places them, and a third looks for ranges left short. Errors are
 * gathered along the way, and bytes are encoded when there are none.
 */
#include "qzmbank/bank_build.h"

#include <array>

namespace qzm::bank {

BankImage BuildBank(const std::vector<BankEntry>& entries) {
  BankImage image;
  std::vector<QuestionRecord> records(kBankRecords);
  std::array<int, 5> total{};
  for (const auto& entry : entries)
    if (FindSubject(entry.subject)) ++total[static_cast<size_t>(entry.subject)];
  std::array<int, 5> placed{};
  for (const auto& entry : entries) {
    const SubjectRange* range = FindSubject(entry.subject);
    if (!range) {
      image.errors.push_back({entry.question, "question without a subject"});
      continue;
    }
    int index = placed[static_cast<size_t>(entry.subject)]++;
    if (index < range->Size()) {
      // Record numbers count from 1, the vector from 0: the second question of subject 2 goes to
      // index 251 - 1 + 1 = 251, which is record 252.
      const int at = range->firstRecord - 1 + index;
      records[static_cast<size_t>(at)] = entry.record;
    } else if (index == range->Size()) {
      // Reported once per subject, at the first question past the range; later ones match neither
      // branch.
      image.errors.push_back(
          {entry.question, SubjectLabel(*range) + " holds " + std::to_string(range->Size()) +
                               " questions (records " + std::to_string(range->firstRecord) + "-" +
                               std::to_string(range->lastRecord) + "); this is question " +
                               std::to_string(index + 1) + " of " +
                               std::to_string(total[static_cast<size_t>(entry.subject)])});
    }
  }
  for (const auto& range : kSubjects) {
    int count = placed[static_cast<size_t>(range.subject)];
    if (count >= range.Size()) continue;
    image.warnings.push_back({{},
                              "warning: " + SubjectLabel(range) + " has " + std::to_string(count) +
                                  " question" + (count == 1 ? "" : "s") + "; records " +
                                  std::to_string(range.firstRecord + count) + "-" +
                                  std::to_string(range.lastRecord) + " are left blank"});
  }
  if (!image.errors.empty()) return image;
  image.bytes.reserve(kRecordLength * kBankRecords);
  for (const auto& record : records) image.bytes += EncodeRecord(record);
  return image;
}

}  // namespace qzm::bank
