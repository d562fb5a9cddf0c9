// libFuzzer target for the caller's line as the door reads it: bytes arrive on a real
// socket, faster than the door reads them, through the input budget, the telnet and
// UTF-8 layers and the key reader. However the arrivals and the reads interleave, the
// line holds no more than its budget, hands over exactly what the layers make of the
// whole stream, in order, and the key reader lets no escape or line feed through.
//
// Input: byte 0 chooses the layers (bit 0 telnet, bit 1 UTF-8); byte 1 how many times
// the rest is sent (up to three budgets' worth), so a short input still overflows the
// budget; byte 2 how many bytes the door reads between two arrivals.
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz/fuzz_checks.h"
#include "vantrel/door/caller_keys.h"
#include "vantrel/platform/line/stream_serial_port.h"
#include "vantrel/platform/line/telnet_filter.h"
#include "vantrel/platform/line/transport_port.h"
#include "vantrel/platform/line/utf8_line.h"

namespace {

using qzm::test::Require;

// The socket backend, with the bytes the layers took from it kept aside.
class TappedLine : public vantrel::SerialPort {
 public:
  TappedLine(int fd, std::string& tapped) : line_(fd, fd), tapped_(tapped) {}
  void SerialOpen(const vantrel::SerialSettings& settings) override { line_.SerialOpen(settings); }
  void SerialClose() override { line_.SerialClose(); }
  void SerialFlush() override { line_.SerialFlush(); }
  bool SerialWaiting() override { return line_.SerialWaiting(); }
  bool InputHeld() override { return line_.InputHeld(); }
  uint8_t SerialReadByte() override {
    const uint8_t byte = line_.SerialReadByte();
    tapped_.push_back(static_cast<char>(byte));
    return byte;
  }
  bool SerialCarrierLost() override { return line_.SerialCarrierLost(); }
  void SerialSetDtr(bool on) override { line_.SerialSetDtr(on); }
  void SerialSendText(std::string_view text) override { line_.SerialSendText(text); }
  int ReadableFd() const override { return line_.ReadableFd(); }
  bool IsOpen() const override { return line_.IsOpen(); }

 private:
  vantrel::StreamSerialPort line_;
  std::string& tapped_;
};

constexpr size_t kLongestStream = 3 * vantrel::kInputBudget;

// The layers' reference, fed as the line hands bytes over.
class Reference {
 public:
  Reference(bool telnet, bool utf8) : telnet_(telnet), utf8_(utf8) {}
  std::string Feed(std::string bytes) {
    if (telnet_) bytes = telnetFilter_.Feed(bytes);
    if (utf8_) bytes = utf8Decoder_.Feed(bytes);
    return bytes;
  }

 private:
  bool telnet_;
  bool utf8_;
  vantrel::TelnetInputFilter telnetFilter_;
  vantrel::Utf8InputDecoder utf8Decoder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  const bool telnet = (data[0] & 1) != 0;
  const bool utf8 = (data[0] & 2) != 0;
  const size_t repeats = 1 + static_cast<size_t>(data[1]) * 64;
  const size_t readsPerArrival = 16 + static_cast<size_t>(data[2]) * 32;
  const std::string piece(reinterpret_cast<const char*>(data + 3), size - 3);
  std::string stream;
  for (size_t i = 0; i < repeats && stream.size() < kLongestStream; ++i) stream += piece;

  qzm::test::NoDescriptorLeak noLeak;
  int ends[2];
  Require(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, ends) == 0);
  const int caller = ends[0];
  const int door = ends[1];
  std::string tapped;
  size_t tappedFed = 0;
  std::string made;  // what the layers make of the tapped bytes
  Reference reference(telnet, utf8);
  std::string delivered;
  size_t written = 0;
  {
    vantrel::TransportPort port(
        std::make_unique<TappedLine>(door, tapped),
        {.telnetInput = telnet, .iacOutput = vantrel::IacOutput::Unchanged, .utf8 = utf8});
    port.SerialOpen({.port = 1});
    vantrel::CallerKeys keys;
    // Each pass sends what the socket takes, then reads a while: bounded by the stream.
    for (size_t pass = 0; pass < 4 * stream.size() + 16; ++pass) {
      // The caller stays on the line: a hang-up would leave the rest unread.
      if (written < stream.size()) {
        const ssize_t n = ::write(caller, stream.data() + written, stream.size() - written);
        if (n > 0) written += static_cast<size_t>(n);
      }
      for (size_t read = 0; read < readsPerArrival && port.SerialWaiting(); ++read) {
        const uint8_t byte = port.SerialReadByte();
        delivered.push_back(static_cast<char>(byte));
        if (const std::optional<uint8_t> key = keys.Take(byte, 0)) {
          Require(*key != 0x1B);
          Require(*key != '\n');
        }
      }
      int unread = 0;
      Require(::ioctl(door, FIONREAD, &unread) == 0);
      // What the line took off the socket and has not handed to the layers.
      const size_t taken = written - static_cast<size_t>(unread);
      Require(taken >= tapped.size());
      Require(taken - tapped.size() <= vantrel::kInputBudget);
      // What the layers made of it and the door has not read yet.
      made += reference.Feed(tapped.substr(tappedFed));
      tappedFed = tapped.size();
      Require(made.size() >= delivered.size());
      Require(made.size() - delivered.size() <= vantrel::kInputBudget);
      if (written == stream.size() && unread == 0 && !port.SerialWaiting()) break;
    }
    Require(written == stream.size());
    Require(tapped == stream);
    Require(delivered == made);
    Require(delivered == Reference(telnet, utf8).Feed(stream));
  }
  ::close(caller);
  ::close(door);
  return 0;
}
