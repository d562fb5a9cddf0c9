#include "qzmbank/master_file.h"

namespace qzm::bank {

std::string SubjectLabel(const SubjectRange& range) {
  return "subject " + std::to_string(range.subject) + " (" + std::string(range.name) + ")";
}

}  // namespace qzm::bank
