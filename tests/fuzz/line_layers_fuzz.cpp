// libFuzzer target for the input layers of the caller's line: the telnet filter and
// the UTF-8 decoder take any bytes, split anywhere, and the split never changes what
// comes out. The first byte chooses where the input is cut in two.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "vantrel/platform/line/telnet_filter.h"
#include "vantrel/platform/line/utf8_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);

  vantrel::TelnetInputFilter whole;
  vantrel::TelnetInputFilter split;
  const std::string filtered = whole.Feed(bytes);
  if (split.Feed(bytes.substr(0, cut)) + split.Feed(bytes.substr(cut)) != filtered) std::abort();
  if (filtered.size() > bytes.size()) std::abort();

  vantrel::Utf8InputDecoder wholeDecoder;
  vantrel::Utf8InputDecoder splitDecoder;
  const std::string decoded = wholeDecoder.Feed(bytes);
  if (splitDecoder.Feed(bytes.substr(0, cut)) + splitDecoder.Feed(bytes.substr(cut)) != decoded)
    std::abort();
  // Whatever comes out is code page 437, one byte per character: it goes out as UTF-8
  // and reads back the same.
  vantrel::Utf8InputDecoder back;
  if (back.Feed(vantrel::Cp437LineToUtf8(decoded)) != decoded) std::abort();
  return 0;
}
