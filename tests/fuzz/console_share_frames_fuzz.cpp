// libFuzzer target for the frames of the node's console socket, as both ends read them
// from whoever connects: any bytes, cut anywhere, give the same frames; a frame taken is
// never longer than the limit it was read with; what a frame carries (keys, a screen, a
// description) decodes without a fault and the keys go back into frames of a watcher's
// size unchanged. The first byte chooses the cut and which limit is read with.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_checks.h"
#include "vantrel/platform/console/local_screen.h"
#include "vantrel/platform/share/console_share_protocol.h"

namespace {

using vantrel::share::DecodedFrame;

// Every whole frame in bytes, and whether the rest can never be one.
std::vector<DecodedFrame> AllFrames(std::string bytes, uint32_t limit, bool& error) {
  std::vector<DecodedFrame> frames;
  while (auto frame = vantrel::share::TakeFrame(bytes, error, limit)) frames.push_back(*frame);
  return frames;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using qzm::test::Require;
  if (size == 0) return 0;
  const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const uint32_t limit =
      data[0] & 1 ? vantrel::share::kMaxWatcherPayload : vantrel::share::kMaxPayload;
  const size_t cut = bytes.empty() ? 0 : data[0] % (bytes.size() + 1);

  bool wholeError = false;
  const std::vector<DecodedFrame> whole = AllFrames(bytes, limit, wholeError);
  // The same bytes in two reads: the first read's leftovers wait for the second.
  std::string buffer = bytes.substr(0, cut);
  bool splitError = false;
  std::vector<DecodedFrame> split;
  while (auto frame = vantrel::share::TakeFrame(buffer, splitError, limit)) split.push_back(*frame);
  if (!splitError) {
    buffer += bytes.substr(cut);
    while (auto frame = vantrel::share::TakeFrame(buffer, splitError, limit))
      split.push_back(*frame);
    Require(splitError == wholeError);
  }
  Require(split.size() <= whole.size());
  for (size_t i = 0; i < split.size(); ++i) {
    Require(split[i].type == whole[i].type && split[i].payload == whole[i].payload);
  }

  for (const DecodedFrame& frame : whole) {
    Require(frame.payload.size() <= limit);
    // What the two ends make of each kind, whatever the type byte said.
    std::string keys;
    for (const std::string& key : vantrel::share::DecodeKeys(frame.payload)) {
      Require(key.size() == 1 || (key.size() == 2 && key[0] == '\0'));
      keys += key;
    }
    std::string joined;
    for (std::string piece : vantrel::share::EncodeKeyFrames(keys)) {
      bool error = false;
      auto taken = vantrel::share::TakeFrame(piece, error, vantrel::share::kMaxWatcherPayload);
      Require(taken.has_value() && piece.empty());
      joined += taken->payload;
    }
    Require(joined == keys);

    vantrel::LocalScreen screen;
    if (vantrel::share::DecodeScreen(frame.payload, screen)) {
      Require(vantrel::share::EncodeScreen(screen).size() == frame.payload.size());
      Require(screen.CursorRow() >= 1 && screen.CursorRow() <= vantrel::LocalScreen::kRows);
    }
    const vantrel::share::NodeDescription d = vantrel::share::DecodeDescription(frame.payload);
    const vantrel::share::NodeDescription back =
        vantrel::share::DecodeDescription(vantrel::share::EncodeDescription(d));
    Require(back.node == d.node && back.caller == d.caller && back.doing == d.doing);
  }
  return 0;
}
