#include "e2e/line_flood.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "e2e/caller_line.h"
#include "e2e/door_directory.h"
#include "e2e/door_process.h"

namespace qzm::test {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr FloodWayName kWays[] = {
    {FloodWay::StdioPty, "stdio-pty"},
    {FloodWay::DevicePty, "device-pty"},
    {FloodWay::Socket, "socket"},
    {FloodWay::SocketTelnet, "socket-telnet"},
    {FloodWay::SocketUtf8, "socket-utf8"},
    {FloodWay::ConnectTcp, "connect"},
    {FloodWay::ConnectTelnet, "connect-telnet"},
    {FloodWay::UnixSocket, "unix"},
    {FloodWay::DeviceZero, "device-zero"},
};

int Listen(int family, std::string& address) {
  const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  bool bound = false;
  if (family == AF_INET) {
    sockaddr_in in{};
    in.sin_family = AF_INET;
    in.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof in;
    bound = ::bind(fd, reinterpret_cast<sockaddr*>(&in), sizeof in) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&in), &length) == 0;
    address = "127.0.0.1:" + std::to_string(ntohs(in.sin_port));
  } else {
    sockaddr_un un{};
    un.sun_family = AF_UNIX;
    address.copy(un.sun_path, sizeof un.sun_path - 1);
    bound = ::bind(fd, reinterpret_cast<sockaddr*>(&un), sizeof un) == 0;
  }
  if (!bound || ::listen(fd, 1) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

double ResidentMegabytes(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string word;
  while (status >> word) {
    if (word == "VmRSS:") {
      double kilobytes = 0;
      status >> kilobytes;
      return kilobytes / 1024;
    }
  }
  return 0;
}

// Writes without pause and throws away what the door sends, until told to stop or the
// line is gone.
void Flood(int fd, std::string_view pattern, const std::atomic<bool>& stop,
           std::atomic<long long>& sent) {
  // A pseudo-terminal's master would block once the door stops reading.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  std::string chunk;
  while (chunk.size() < 16384) chunk += pattern;
  char sink[16384];
  while (!stop.load()) {
    pollfd p{fd, POLLIN | POLLOUT, 0};
    if (::poll(&p, 1, 20) < 0 && errno != EINTR) return;
    if (p.revents & POLLIN) {
      if (::read(fd, sink, sizeof sink) <= 0 && errno != EAGAIN && errno != EINTR) return;
    }
    if (p.revents & POLLOUT) {
      ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
      if (n < 0 && errno == ENOTSOCK) n = ::write(fd, chunk.data(), chunk.size());
      if (n > 0) sent += n;
      if (n < 0 && errno != EAGAIN && errno != EINTR) return;
    }
    if (p.revents & (POLLERR | POLLNVAL)) return;
    if ((p.revents & POLLHUP) && !(p.revents & POLLIN)) return;
  }
}

FloodFigures Failed(std::string why) {
  FloodFigures figures;
  figures.error = std::move(why);
  return figures;
}

}  // namespace

std::span<const FloodWayName> FloodWays() {
  return kWays;
}

FloodFigures RunFlood(const std::string& qzm, FloodWay way, double seconds, double capMegabytes,
                      std::string_view pattern) {
  // A paste of ordinary text: no key of it ends the door.
  if (pattern.empty()) pattern = "x";
  FloodFigures figures;
  DoorDirectory directory({});
  if (!directory.Ready()) return Failed("no door directory");
  std::vector<std::string> arguments = {"QZM.CFG"};
  std::unique_ptr<CallerLine> line;
  std::string address;
  int listener = -1;
  switch (way) {
    case FloodWay::StdioPty:
      line = std::make_unique<CallerLine>(LineKind::PseudoTerminal);
      arguments.push_back("--stdio");
      break;
    case FloodWay::DevicePty:
      line = std::make_unique<CallerLine>(LineKind::PseudoTerminal);
      arguments.insert(arguments.end(), {"--device", line->DevicePath()});
      break;
    case FloodWay::Socket:
    case FloodWay::SocketTelnet:
    case FloodWay::SocketUtf8:
      line = std::make_unique<CallerLine>(LineKind::SocketPair);
      arguments.insert(arguments.end(), {"--socket", "3"});
      if (way == FloodWay::SocketTelnet) arguments.push_back("--telnet");
      if (way == FloodWay::SocketUtf8) arguments.push_back("--utf8");
      break;
    case FloodWay::ConnectTcp:
    case FloodWay::ConnectTelnet:
      listener = Listen(AF_INET, address);
      arguments.insert(arguments.end(), {"--connect", address});
      if (way == FloodWay::ConnectTelnet) arguments.push_back("--telnet");
      break;
    case FloodWay::UnixSocket:
      address = directory.PathOf("node.sock");
      listener = Listen(AF_UNIX, address);
      arguments.insert(arguments.end(), {"--unix", address});
      break;
    case FloodWay::DeviceZero:
      arguments.insert(arguments.end(), {"--device", "/dev/zero"});
      break;
  }
  if ((line && !line->IsOpen()) || (!address.empty() && listener < 0))
    return Failed("no line for the caller");
  arguments.insert(arguments.end(), {"--local-console", "off"});
  ProcessStart start = QzmStart(directory, arguments);
  start.arguments[0] = qzm;
  // A sanitizer build keeps freed memory aside for a while: that is not the door's.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  start.environment.push_back(std::string("ASAN_OPTIONS=") + (sanitizer ? sanitizer : "") +
                              ":quarantine_size_mb=1");
  if (way == FloodWay::StdioPty) start.standardInput = start.standardOutput = line->DoorFd();
  if (line && way != FloodWay::StdioPty && way != FloodWay::DevicePty)
    start.inheritedDescriptor = line->DoorFd();
  CapturedStream errors;
  start.standardError = errors.Fd();
  ChildProcess door(start);
  if (!door.Started()) return Failed("qzm did not start");

  const Deadline shown = SecondsFromNow(15);
  if (listener >= 0) {
    pollfd p{listener, POLLIN, 0};
    const int connection = ::poll(&p, 1, MillisecondsLeft(shown)) == 1
                               ? ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC)
                               : -1;
    ::close(listener);
    if (connection < 0) return Failed("the door did not connect back");
    line = std::make_unique<CallerLine>(connection);
  } else if (line) {
    line->ReleaseDoorFd();
  }

  if (way == FloodWay::DeviceZero) {
    // The line floods by itself from the start, unless the door refuses it (after the
    // pause that lets a sysop read why).
    figures.idleMegabytes = ResidentMegabytes(door.Pid());
    if (std::optional<int> status = door.WaitForExit(SecondsFromNow(5))) {
      figures.refusedStatus = status;
      figures.doorErrors = errors.Text();
      return figures;
    }
  } else if (!line->WaitFor("to Continue", shown)) {
    if (std::optional<int> status = door.WaitForExit(SecondsFromNow(1))) {
      figures.refusedStatus = status;
      figures.doorErrors = errors.Text();
      return figures;
    }
    return Failed("the first screen never came: " + line->Tail());
  } else {
    // Settled at its first prompt.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    figures.idleMegabytes = ResidentMegabytes(door.Pid());
  }

  std::atomic<bool> stop = false;
  std::atomic<long long> sent = 0;
  std::thread flooder;
  if (line) flooder = std::thread([&] { Flood(line->CallerFd(), pattern, stop, sent); });
  const auto began = SteadyClock::now();
  const auto until = began + std::chrono::duration<double>(seconds);
  figures.peakMegabytes = figures.idleMegabytes;
  while (SteadyClock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const double resident = ResidentMegabytes(door.Pid());
    if (resident == 0) break;  // the door ended
    figures.peakMegabytes = std::max(figures.peakMegabytes, resident);
    if (figures.peakMegabytes > capMegabytes) break;
  }
  figures.floodSeconds = std::chrono::duration<double>(SteadyClock::now() - began).count();

  const auto asked = SteadyClock::now();
  door.Signal(SIGTERM);
  figures.exitStatus = door.WaitForExit(SecondsFromNow(10));
  if (figures.exitStatus)
    figures.exitMilliseconds =
        std::chrono::duration<double, std::milli>(SteadyClock::now() - asked).count();
  stop = true;
  if (flooder.joinable()) flooder.join();
  figures.megabytesSent = static_cast<double>(sent.load()) / (1024 * 1024);
  return figures;
}

}  // namespace qzm::test
