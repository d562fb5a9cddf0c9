#pragma once
// A caller's line for tests: records every byte sent, feeds scripted bytes (at once or
// from a given moment of the fake clock on), and drops the carrier on cue. Like the real
// backends it has a receive buffer of its own: every look at the line (a wait, a read,
// the carrier) moves what has arrived into it, and the descriptor then no longer shows
// those bytes as readable.
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_clock.h"
#include "vantrel/platform/line/serial_port.h"

namespace vantrel::test {

class FakeSerial : public SerialPort {
 public:
  explicit FakeSerial(FakeClock& clock);
  void SerialOpen(const SerialSettings& settings) override;
  void SerialClose() override;
  void SerialFlush() override;
  bool SerialWaiting() override;
  uint8_t SerialReadByte() override;
  bool SerialCarrierLost() override;
  // As the real backends: what the buffer holds, and a carrier that shows without a
  // read (as a carrier-detect line does), with no look at the line.
  bool CarrierKnownLost() override { return open_ && !CarrierUp(); }
  bool InputHeld() override { return open_ && !buffered_.empty(); }
  void SerialSetDtr(bool on) override;
  void SerialSendText(std::string_view text) override;
  bool IsOpen() const override { return open_; }
  // A stand-in descriptor: the fake clock ends waits on it when a byte or the carrier
  // drop is due. Never handed to the real poll().
  static constexpr int kFd = 9001;
  int ReadableFd() const override { return open_ ? kFd : -1; }

  // Bytes the caller types, available from the given moment (default: now).
  void Type(std::string_view bytes, std::optional<Instant> at = std::nullopt);
  void DropCarrier(std::optional<Instant> at = std::nullopt);

  // Everything sent since the last call.
  std::string TakeSent();
  const std::string& Sent() const { return sent_; }
  const std::vector<SerialSettings>& Opens() const { return opens_; }
  int Closes() const { return closes_; }
  std::vector<bool> DtrChanges() const { return dtr_; }
  // Called with each text as it is sent, to look at the world at that moment.
  std::function<void(std::string_view)> onSend;

 private:
  bool CarrierUp() const;
  std::optional<Instant> NextEvent() const;
  void Drain();

  FakeClock& clock_;
  struct Pending {
    Instant at;
    uint8_t byte;
  };
  std::deque<Pending> incoming_;
  std::deque<uint8_t> buffered_;

  std::optional<Instant> carrierDropAt_;
  std::string sent_;
  size_t taken_ = 0;
  bool open_ = false;
  std::vector<SerialSettings> opens_;
  int closes_ = 0;
  std::vector<bool> dtr_;
};

}  // namespace vantrel::test
