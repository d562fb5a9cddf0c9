#pragma once
// The caller's line. Port 0 is the closed driver: sends do nothing and the carrier
// reads as present. When a wait or a send finds the carrier gone, the port raises the
// carrier-lost signal, which the door picks up between two of its own steps.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vantrel {

// The most received bytes a line keeps waiting for the door: typing ahead and a paste
// fit, while anything beyond stays with the line (the kernel, the sender's TCP) until
// the door has read its way there.
inline constexpr size_t kInputBudget = 4096;

// How SerialOpen sets the line up, as the drop file and the configuration give it.
struct SerialSettings {
  int port = 0;       // 0 none, 1-4 COM1-COM4, anything else a base address
  int irq = 0;        // 0: the port's standard line
  int dataBits = 8;   // 5-8
  int parity = 0;     // 0 none, 1 odd, 2 even
  int32_t speed = 0;  // 0 keeps the line speed
  int handshake = 2;  // 0 none, 1 XON/XOFF, 2 CTS, other both
};

// The caller's line as the door drives it; each way the board hands the caller over is
// a backend of its own.
class SerialPort {
 public:
  virtual ~SerialPort() = default;
  // Opens the line as settings say (closing it first when it is open); port 0 opens
  // nothing. OpenError says why a line could not be found.
  virtual void SerialOpen(const SerialSettings& settings) = 0;
  // Closes the line after giving the last output the time to leave; the caller stays
  // connected, as the board left the line.
  virtual void SerialClose() = 0;
  // Sends what is held and throws away every received byte not yet read.
  virtual void SerialFlush() = 0;
  // Whether a received byte is waiting; a carrier found gone raises the carrier-lost
  // signal and gives false.
  virtual bool SerialWaiting() = 0;
  // The oldest received byte, 0 when none is waiting.
  virtual uint8_t SerialReadByte() = 0;
  // Whether the carrier is gone, looked at now; false for a line that is not open.
  virtual bool SerialCarrierLost() = 0;
  // Whether the carrier is gone as far as the port knows without reading the line: a
  // hang-up an earlier read, wait or send already met, or a carrier-detect line that is
  // down. A hang-up not met yet makes ReadableFd readable, so the next wait wakes and
  // the read after it finds the hang-up. A backend that cannot tell looks at the line.
  virtual bool CarrierKnownLost() { return SerialCarrierLost(); }
  // Whether received bytes are held already, so that reading needs no look at the line
  // and a wait must not come first. A backend that cannot tell looks at the line.
  virtual bool InputHeld() { return SerialWaiting(); }
  // Raises or drops DTR; dropping it hangs the caller up.
  virtual void SerialSetDtr(bool on) = 0;
  // Sends the text, or keeps it for the write that ends a hold.
  virtual void SerialSendText(std::string_view text) = 0;
  // A descriptor that becomes readable when bytes or a hang-up arrive; -1 for none.
  virtual int ReadableFd() const { return -1; }
  // Watches fd, a descriptor that becomes readable once the door is asked to hang up
  // (SIGHUP, SIGTERM): a send held up by a caller who no longer reads gives up then.
  virtual void WatchHangUp(int /*fd*/) {}
  // True when the carrier can go without the descriptor saying so (a carrier-detect
  // line), so a wait that must notice it looks again now and then.
  virtual bool CarrierNeedsLooking() const { return false; }
  // Starts a hold: output sent until the matching ReleaseOutput goes out as one write,
  // at the latest when the outermost hold ends, and always before the port is read,
  // waited on or closed.
  virtual void HoldOutput() {}
  // Ends one hold; the outermost sends what was held.
  virtual void ReleaseOutput() {}
  // Whether the line is open (port 0 is not).
  virtual bool IsOpen() const = 0;
  // Why the last SerialOpen found no line (a device that is missing or no terminal);
  // empty when it found one.
  virtual std::string OpenError() const { return {}; }

  // Whether the carrier-lost signal is raised: raised by the backend, taken by the
  // door's event pump.
  bool CarrierLostSignalPending() const { return carrierLostSignal_; }
  // Lowers the carrier-lost signal; whether it was raised.
  bool TakeCarrierLostSignal() {
    bool pending = carrierLostSignal_;
    carrierLostSignal_ = false;
    return pending;
  }

 protected:
  // For a backend that found the carrier gone.
  void RaiseCarrierLostSignal() { carrierLostSignal_ = true; }

 private:
  bool carrierLostSignal_ = false;
};

// Holds a port's output for the length of one operation.
class OutputBatch {
 public:
  // Holds the port's output until the batch is destroyed.
  explicit OutputBatch(SerialPort& port) : port_(port) { port_.HoldOutput(); }
  ~OutputBatch() { port_.ReleaseOutput(); }
  OutputBatch(const OutputBatch&) = delete;
  OutputBatch& operator=(const OutputBatch&) = delete;

 private:
  SerialPort& port_;
};

}  // namespace vantrel
