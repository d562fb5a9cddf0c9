// Preloaded into a door by end-to-end tests that read what it gives the system log: each
// message goes, as "<PRIORITY>IDENT: TEXT", in one datagram to the test's own socket
// named by QZM_TEST_SYSLOG_SOCKET, never to the host's log. The C library's own calls
// to the log's socket are internal to it, so the log's entry points are taken instead.
#include <stdarg.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <syslog.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::string& Ident() {
  static std::string ident;
  return ident;
}

int& Facility() {
  static int facility = LOG_USER;
  return facility;
}

void Send(int priority, const char* format, va_list arguments) {
  const char* path = std::getenv("QZM_TEST_SYSLOG_SOCKET");
  if (path == nullptr) return;
  char text[2048];
  std::vsnprintf(text, sizeof text, format, arguments);
  // As the C library does: a priority without a facility takes the one openlog gave.
  if ((priority & LOG_FACMASK) == 0) priority |= Facility();
  const std::string message = "<" + std::to_string(priority) + ">" + Ident() + ": " + text;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  ::sendto(fd, message.data(), message.size(), 0, reinterpret_cast<sockaddr*>(&address),
           sizeof address);
  ::close(fd);
}

}  // namespace

extern "C" {

void openlog(const char* ident, int, int facility) {
  Ident() = ident != nullptr ? ident : "";
  if (facility != 0) Facility() = facility;
}

void closelog() {}

void vsyslog(int priority, const char* format, va_list arguments) {
  Send(priority, format, arguments);
}

void syslog(int priority, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Send(priority, format, arguments);
  va_end(arguments);
}

// The forms a fortified build calls, by the C library's own names.
void __vsyslog_chk(  // NOLINT(bugprone-reserved-identifier)
    int priority, int, const char* format, va_list arguments) {
  Send(priority, format, arguments);
}

void __syslog_chk(  // NOLINT(bugprone-reserved-identifier)
    int priority, int, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  Send(priority, format, arguments);
  va_end(arguments);
}
}
