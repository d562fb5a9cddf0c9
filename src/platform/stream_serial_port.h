#pragma once
// The caller on an already open connection: standard input and output, or an
// inherited socket. The connection outlives close and re-open; dropping DTR ends it.
#include "platform/fd_serial_port.h"

namespace qzm {

class StreamSerialPort : public FdSerialPort {
 public:
  StreamSerialPort(int inFd, int outFd);
  void SerialOpen(const SerialSettings& settings) override;
  void SerialClose() override;
  void SerialSetDtr(bool on) override;

 private:
  int connectionIn_;
  int connectionOut_;
  bool ended_ = false;
};

}  // namespace qzm
