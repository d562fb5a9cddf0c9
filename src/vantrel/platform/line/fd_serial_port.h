#pragma once
// Shared receive buffer, carrier watch and sender of the descriptor-based backends.
// Output is non-blocking: a send waits on the line and on the hang-up request together.
// Input is taken off the line only while the buffer has room: a caller who sends faster
// than the door reads is held back by the kernel (and TCP) instead of filling memory.
#include <chrono>
#include <deque>
#include <string>

#include "vantrel/platform/line/serial_port.h"

namespace vantrel {

class FdSerialPort : public SerialPort {
 public:
  void SerialFlush() override;
  bool SerialWaiting() override;
  uint8_t SerialReadByte() override;
  bool SerialCarrierLost() override;
  bool CarrierKnownLost() override { return open_ && (hungUp_ || !ModemCarrierUp()); }
  bool InputHeld() override { return open_ && !received_.empty(); }
  void SerialSendText(std::string_view text) override;
  // None while the buffer is full: the line's bytes wait until the door reads, and a
  // wait must not wake for them over and over meanwhile.
  int ReadableFd() const override { return open_ && !hungUp_ && HasRoomToRead() ? inFd_ : -1; }
  void WatchHangUp(int fd) override { hangUpFd_ = fd; }
  void HoldOutput() override { ++held_; }
  void ReleaseOutput() override;
  bool IsOpen() const override { return open_; }

 protected:
  // Moves what the line has into the buffer without waiting, as far as the budget goes;
  // notices a hang-up.
  void Drain();
  // Whether the carrier is there, looked at now: the carrier-detect line where the
  // backend has one, and the line not having hung up, which only a look at it tells.
  bool CarrierDetect() {
    if (hungUp_ || !ModemCarrierUp()) return false;
    Drain();
    return !hungUp_;
  }
  // Whether the carrier-detect line is up; true for a line that has none.
  virtual bool ModemCarrierUp() { return true; }
  void MarkHungUp() { hungUp_ = true; }
  // Sends what a hold kept back.
  void FlushOutput();
  // Before the line closes: the last output is given the time to leave that the line
  // needs (see output_leaving.h), unless the caller is gone. False when some of it is
  // still queued at the end.
  bool LetOutputLeave();

  int inFd_ = -1;
  int outFd_ = -1;
  // Set by the backend when inFd_ never blocks: a read then tells all a poll would.
  bool inputNonBlocking_ = false;
  bool open_ = false;
  bool hungUp_ = false;
  std::deque<uint8_t> received_;

 private:
  // The line is read a whole read at a time, and only while one fits in the budget:
  // under a flood that is one look at the line per kReadSize keys the door takes, not
  // one for every key.
  static constexpr size_t kReadSize = 1024;
  bool HasRoomToRead() const { return received_.size() + kReadSize <= kInputBudget; }

  // Waits until the line takes output again; false when a hang-up was asked for or the
  // line went meanwhile.
  bool WaitToSend();
  void Send(std::string_view text);

  int hangUpFd_ = -1;
  int held_ = 0;
  std::string pending_;
  std::string sending_;  // what FlushOutput is writing
  std::chrono::steady_clock::time_point lastWrite_{};
  bool written_ = false;
};

}  // namespace vantrel
