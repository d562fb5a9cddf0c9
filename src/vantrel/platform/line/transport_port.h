#pragma once
// The caller's line as the door sees it: whichever backend the board's hand-over chose
// (a tty device, standard input/output, a socket), with the layers that line needs
// between the door and the bytes: the telnet protocol taken out of a raw telnet
// socket, 0xFF kept off a socket, UTF-8 for callers whose terminal speaks it.
// A DOOR32.SYS can name the caller's socket only once it is read, so the backend can
// be swapped for that socket before the line is first opened.
#include <memory>
#include <optional>
#include <string>

#include "vantrel/platform/line/serial_port.h"
#include "vantrel/platform/line/telnet_filter.h"
#include "vantrel/platform/line/utf8_line.h"

namespace vantrel {

// The layers between the door and a line's bytes.
struct LineLayers {
  bool telnetInput = false;                    // raw telnet arrives: take the protocol out
  IacOutput iacOutput = IacOutput::Unchanged;  // what becomes of a 0xFF sent
  bool utf8 = false;                           // code page 437 to UTF-8 and back
};

// What a socket needs: raw telnet is filtered and answered with doubled 0xFF; a socket
// cleaned of telnet by the board still never gets a raw 0xFF.
LineLayers SocketLayers(bool rawTelnet, bool utf8);

// The caller's line of a real run: a backend and its layers (RealServices::serial).
class TransportPort : public SerialPort {
 public:
  // The port on backend line, with those layers.
  TransportPort(std::unique_ptr<SerialPort> line, const LineLayers& layers);

  // Puts the caller's socket in place of the present backend. False, with the reason,
  // when fd is no connected socket; the present backend is kept then.
  bool AdoptSocket(int fd, bool rawTelnet, std::string& error);
  // Whether SerialOpen has ever opened the line: before that, the door is still starting.
  bool EverOpened() const { return everOpened_; }
  // Sends one plain line to the caller, on a line the door did not get to open itself.
  // The line stays open, so that a pause after it notices the caller hanging up.
  void TellCaller(std::string_view text);

  void SerialOpen(const SerialSettings& settings) override;
  void SerialClose() override;
  void SerialFlush() override;
  bool SerialWaiting() override;
  uint8_t SerialReadByte() override;
  bool SerialCarrierLost() override;
  bool CarrierKnownLost() override { return line_->CarrierKnownLost(); }
  // Decoded bytes not read yet, or bytes the backend holds for the layers.
  bool InputHeld() override {
    return (Filtering() && decodedAt_ < decoded_.size()) || line_->InputHeld();
  }
  void SerialSetDtr(bool on) override;
  void SerialSendText(std::string_view text) override;
  int ReadableFd() const override;
  void WatchHangUp(int fd) override;
  bool CarrierNeedsLooking() const override { return line_->CarrierNeedsLooking(); }
  // The layers translate each text as it is sent; the backend gathers the results.
  void HoldOutput() override { line_->HoldOutput(); }
  void ReleaseOutput() override;
  bool IsOpen() const override;
  std::string OpenError() const override { return line_->OpenError(); }

  // The backend in use now, without the layers.
  SerialPort& Line() { return *line_; }

 private:
  bool Filtering() const { return layers_.telnetInput || layers_.utf8; }
  // Moves what the backend has received through the input layers.
  void Pull();
  void TakeLineSignal();

  std::unique_ptr<SerialPort> line_;
  LineLayers layers_;
  TelnetInputFilter telnet_;
  Utf8InputDecoder utf8_;
  std::string decoded_;
  std::string translated_;  // the output layers' work, reused from text to text
  size_t decodedAt_ = 0;
  bool everOpened_ = false;
  int hangUpFd_ = -1;
};

}  // namespace vantrel
