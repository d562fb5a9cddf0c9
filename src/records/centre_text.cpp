#include "records/centre_text.h"

#include "vantrel/base/text.h"

namespace qzm {

using namespace vantrel;

std::string CentreText(std::string_view text, int width) {
  std::string trimmed = Trim(text);
  const long spare = static_cast<long>(width) - static_cast<long>(trimmed.size());
  if (spare <= 0) return trimmed;
  return std::string(static_cast<size_t>(spare / 2), ' ') + trimmed;
}

}  // namespace qzm
