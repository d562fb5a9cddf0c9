#pragma once
// The caller on a tty device (a real serial port or a pseudo-terminal), driven
// through termios.
#include <termios.h>

#include <optional>
#include <string>

#include "vantrel/platform/line/fd_serial_port.h"

namespace vantrel {

class TtySerialPort : public FdSerialPort {
 public:
  // devicePath, when given, is used for whatever port the drop file names;
  // otherwise COM1 to COM4 are /dev/ttyS0 to /dev/ttyS3.
  explicit TtySerialPort(std::optional<std::string> devicePath = std::nullopt);
  ~TtySerialPort() override;
  void SerialOpen(const SerialSettings& settings) override;
  void SerialClose() override;
  void SerialSetDtr(bool on) override;
  bool CarrierNeedsLooking() const override { return open_ && haveModemLines_; }
  std::string OpenError() const override { return openError_; }
  static std::string DeviceForPort(int port);

 protected:
  bool ModemCarrierUp() override;

 private:
  std::optional<std::string> devicePath_;
  termios saved_{};
  int savedModemLines_ = 0;
  bool haveModemLines_ = false;
  std::string openError_;
};

}  // namespace vantrel
