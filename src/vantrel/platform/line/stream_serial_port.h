#pragma once
// The caller on an already open connection: standard input and output, or an
// inherited socket. The connection outlives close and re-open; dropping DTR ends it.
// While the port is in use its output is non-blocking, and a terminal on its input is
// in raw mode; both go back as they were when the port is destroyed or hangs up.
#include <termios.h>

#include <optional>

#include "vantrel/platform/line/fd_serial_port.h"

namespace vantrel {

class StreamSerialPort : public FdSerialPort {
 public:
  StreamSerialPort(int inFd, int outFd);
  ~StreamSerialPort() override;
  StreamSerialPort(const StreamSerialPort&) = delete;
  StreamSerialPort& operator=(const StreamSerialPort&) = delete;
  void SerialOpen(const SerialSettings& settings) override;
  void SerialClose() override;
  void SerialSetDtr(bool on) override;

 private:
  void TakeLine();
  void GiveLineBack();

  int connectionIn_;
  int connectionOut_;
  bool ended_ = false;
  bool taken_ = false;
  std::optional<termios> savedMode_;
  int savedInFlags_ = -1;
  int savedOutFlags_ = -1;
};

}  // namespace vantrel
