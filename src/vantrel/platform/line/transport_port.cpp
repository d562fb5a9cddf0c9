#include "vantrel/platform/line/transport_port.h"

#include "vantrel/platform/line/socket_line.h"
#include "vantrel/platform/line/stream_serial_port.h"

namespace vantrel {

LineLayers SocketLayers(bool rawTelnet, bool utf8) {
  return {.telnetInput = rawTelnet,
          .iacOutput = rawTelnet ? IacOutput::Doubled : IacOutput::Blank,
          .utf8 = utf8};
}

TransportPort::TransportPort(std::unique_ptr<SerialPort> line, const LineLayers& layers)
    : line_(std::move(line)), layers_(layers) {}

bool TransportPort::AdoptSocket(int fd, bool rawTelnet, std::string& error) {
  SocketOpening socket = vantrel::AdoptSocket(fd);
  if (socket.fd < 0) {
    error = socket.error;
    return false;
  }
  if (line_->IsOpen()) line_->SerialClose();
  line_ = std::make_unique<StreamSerialPort>(socket.fd, socket.fd);
  line_->WatchHangUp(hangUpFd_);
  layers_ = SocketLayers(rawTelnet, layers_.utf8);
  return true;
}

void TransportPort::TellCaller(std::string_view text) {
  if (!line_->IsOpen()) line_->SerialOpen({.port = 1, .speed = 0, .handshake = 0});
  SerialSendText(text);
}

void TransportPort::TakeLineSignal() {
  if (line_->TakeCarrierLostSignal()) RaiseCarrierLostSignal();
}

void TransportPort::SerialOpen(const SerialSettings& settings) {
  line_->SerialOpen(settings);
  if (line_->IsOpen()) everOpened_ = true;
  TakeLineSignal();
}

void TransportPort::SerialClose() {
  line_->SerialClose();
}

void TransportPort::SerialFlush() {
  line_->SerialFlush();
  decoded_.clear();
  decodedAt_ = 0;
}

void TransportPort::Pull() {
  // The layers only ever shrink what they are given, so taking no more than the
  // backend's budget keeps the decoded bytes within it too.
  // One look at the line, then the bytes it took in: a look for each byte would cost
  // a read of the line per key.
  std::string raw;
  if (line_->SerialWaiting()) {
    do {
      raw.push_back(static_cast<char>(line_->SerialReadByte()));
    } while (raw.size() < kInputBudget && line_->InputHeld());
  }
  TakeLineSignal();
  if (raw.empty()) return;
  if (layers_.telnetInput) raw = telnet_.Feed(raw);
  if (layers_.utf8) raw = utf8_.Feed(raw);
  decoded_ = std::move(raw);
  decodedAt_ = 0;
}

bool TransportPort::SerialWaiting() {
  if (!Filtering()) {
    const bool waiting = line_->SerialWaiting();
    TakeLineSignal();
    return waiting;
  }
  // Nothing more is taken off the line until what was decoded has been read.
  if (decodedAt_ < decoded_.size()) return true;
  Pull();
  // Nothing decoded: what the backend says about the carrier stands.
  return decodedAt_ < decoded_.size();
}

uint8_t TransportPort::SerialReadByte() {
  if (!Filtering()) return line_->SerialReadByte();
  if (decodedAt_ == decoded_.size()) Pull();
  if (decodedAt_ == decoded_.size()) return 0;
  return static_cast<uint8_t>(decoded_[decodedAt_++]);
}

bool TransportPort::SerialCarrierLost() {
  return line_->SerialCarrierLost();
}

void TransportPort::SerialSetDtr(bool on) {
  line_->SerialSetDtr(on);
  TakeLineSignal();
}

void TransportPort::SerialSendText(std::string_view text) {
  if (layers_.utf8) {
    // UTF-8 never holds a 0xFF byte, so the telnet escape has nothing left to do.
    translated_.clear();
    AppendCp437AsUtf8(translated_, text);
    line_->SerialSendText(translated_);
  } else if (layers_.iacOutput == IacOutput::Unchanged ||
             text.find('\xFF') == std::string_view::npos) {
    line_->SerialSendText(text);
  } else {
    translated_.clear();
    AppendEscapedIac(translated_, text, layers_.iacOutput);
    line_->SerialSendText(translated_);
  }
  TakeLineSignal();
}

void TransportPort::ReleaseOutput() {
  line_->ReleaseOutput();
  TakeLineSignal();
}

void TransportPort::WatchHangUp(int fd) {
  hangUpFd_ = fd;
  line_->WatchHangUp(fd);
}

int TransportPort::ReadableFd() const {
  // As the backend's own while its buffer is full: nothing is taken off the line until
  // the decoded bytes have been read, so the line's bytes must not wake a wait.
  if (Filtering() && decodedAt_ < decoded_.size()) return -1;
  return line_->ReadableFd();
}

bool TransportPort::IsOpen() const {
  return line_->IsOpen();
}

}  // namespace vantrel
