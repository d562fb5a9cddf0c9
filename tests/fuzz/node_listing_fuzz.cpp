// libFuzzer target for the sysop's listing of the running nodes: whatever a door (or
// whoever listens in NODES) answers, the listing's lines hold no control byte, are valid
// UTF-8 where the terminal speaks it and plain ASCII where it does not, and stay within
// 80 columns.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "vantrel/platform/share/console_share_protocol.h"
#include "vantrel/platform/share/node_listing.h"

namespace {

// Characters in a line of valid UTF-8; SIZE_MAX when it is not valid.
size_t Utf8Columns(const std::string& line) {
  size_t columns = 0;
  for (size_t i = 0; i < line.size();) {
    const auto lead = static_cast<uint8_t>(line[i]);
    const size_t length = lead < 0x80    ? 1
                          : lead >= 0xF0 ? 4
                          : lead >= 0xE0 ? 3
                          : lead >= 0xC0 ? 2
                                         : 0;
    if (length == 0 || i + length > line.size()) return SIZE_MAX;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<uint8_t>(line[i + k]) & 0xC0) != 0x80) return SIZE_MAX;
    i += length;
    ++columns;
  }
  return columns;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using qzm::test::Require;
  const std::string payload(reinterpret_cast<const char*>(data), size);
  std::vector<vantrel::RunningNode> nodes(2);
  nodes[0].description = vantrel::share::DecodeDescription(payload);
  nodes[0].socketPath = "NODES/node-1.sock";
  nodes[1].answer = size % 2 ? vantrel::NodeAnswer::NotAnswering : vantrel::NodeAnswer::Untrusted;
  nodes[1].socketPath = "NODES/" + nodes[0].description.caller + ".sock";
  for (const bool utf8 : {true, false}) {
    for (const std::string& line : vantrel::NodeListingLines(nodes, utf8)) {
      for (const char c : line) {
        const auto byte = static_cast<uint8_t>(c);
        Require(byte >= 0x20 && byte != 0x7F);
        Require(utf8 || byte < 0x80);
      }
      const size_t columns = Utf8Columns(line);
      Require(columns != SIZE_MAX);
      Require(columns <= 80);
    }
  }
  return 0;
}
