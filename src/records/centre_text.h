#pragma once
#include <string>
#include <string_view>

namespace qzm {

// The text without its leading and trailing blanks, with half of what is left of the
// width (rounded down) put in front as blanks. Nothing is added after it.
std::string CentreText(std::string_view text, int width);

}  // namespace qzm
