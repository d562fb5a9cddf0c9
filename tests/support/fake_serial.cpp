#include "support/fake_serial.h"

namespace vantrel::test {

FakeSerial::FakeSerial(FakeClock& clock) : clock_(clock) {
  clock_.AddWakeSource(kFd, [this] { return NextEvent(); });
}

void FakeSerial::SerialOpen(const SerialSettings& settings) {
  opens_.push_back(settings);
  open_ = settings.port != 0;
}

void FakeSerial::SerialClose() {
  ++closes_;
  open_ = false;
}

void FakeSerial::Drain() {
  if (!open_) return;
  while (!incoming_.empty() && incoming_.front().at <= clock_.Now()) {
    buffered_.push_back(incoming_.front().byte);
    incoming_.pop_front();
  }
}

void FakeSerial::SerialFlush() {
  Drain();
  buffered_.clear();
}

bool FakeSerial::CarrierUp() const {
  return !carrierDropAt_ || clock_.Now() < *carrierDropAt_;
}

bool FakeSerial::SerialWaiting() {
  if (!open_) return false;
  Drain();
  if (!CarrierUp()) {
    RaiseCarrierLostSignal();
    return false;
  }
  return !buffered_.empty();
}

uint8_t FakeSerial::SerialReadByte() {
  if (!open_) return 0;
  if (buffered_.empty()) Drain();
  if (buffered_.empty()) return 0;
  uint8_t byte = buffered_.front();
  buffered_.pop_front();
  return byte;
}

bool FakeSerial::SerialCarrierLost() {
  if (!open_) return false;
  // The carrier look reads the line, as the real backends' look does.
  Drain();
  return !CarrierUp();
}

void FakeSerial::SerialSetDtr(bool on) {
  dtr_.push_back(on);
}

void FakeSerial::SerialSendText(std::string_view text) {
  if (!open_) return;
  if (!CarrierUp()) {
    RaiseCarrierLostSignal();
    return;
  }
  if (onSend) onSend(text);
  sent_.append(text);
}

void FakeSerial::Type(std::string_view bytes, std::optional<Instant> at) {
  Instant when = at.value_or(clock_.Now());
  for (char c : bytes) incoming_.push_back({when, static_cast<uint8_t>(c)});
}

void FakeSerial::DropCarrier(std::optional<Instant> at) {
  carrierDropAt_ = at.value_or(clock_.Now());
}

std::string FakeSerial::TakeSent() {
  std::string out = sent_.substr(taken_);
  taken_ = sent_.size();
  return out;
}

std::optional<Instant> FakeSerial::NextEvent() const {
  std::optional<Instant> next;
  if (!incoming_.empty()) next = incoming_.front().at;
  if (carrierDropAt_ && (!next || *carrierDropAt_ < *next)) next = carrierDropAt_;
  return next;
}

}  // namespace vantrel::test
