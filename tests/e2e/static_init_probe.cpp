// Preloaded into the door by the test of its earliest moment: when the program's first
// static object is built (its first registration of a destructor), writes to the file
// QZM_TEST_INIT_PROBE whether SIGTERM then already has a handler: "handled" or
// "default". Nothing else about the door changes.
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

using CxaAtexit = int (*)(void (*)(void*), void*, void*);

// The first object dl_iterate_phdr visits is the program itself.
int FindProgram(dl_phdr_info* info, size_t, void* data) {
  auto* range = static_cast<uintptr_t*>(data);
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
    if (range[0] == 0 || start < range[0]) range[0] = start;
    if (start + segment.p_memsz > range[1]) range[1] = start + segment.p_memsz;
  }
  return 1;
}

bool InProgram(const void* address) {
  static uintptr_t range[2] = {0, 0};
  if (range[1] == 0) dl_iterate_phdr(FindProgram, range);
  const auto at = reinterpret_cast<uintptr_t>(address);
  return at >= range[0] && at < range[1];
}

void Report() {
  const char* path = std::getenv("QZM_TEST_INIT_PROBE");
  if (path == nullptr) return;
  struct sigaction current {};
  sigaction(SIGTERM, nullptr, &current);
  const char* text = current.sa_handler == SIG_DFL ? "default" : "handled";
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  [[maybe_unused]] const ssize_t n = write(fd, text, std::strlen(text));
  close(fd);
}

}  // namespace

// NOLINTNEXTLINE(bugprone-reserved-identifier): the runtime function it stands in for
extern "C" int __cxa_atexit(void (*destructor)(void*), void* object, void* dso) {
  static const auto real = reinterpret_cast<CxaAtexit>(dlsym(RTLD_NEXT, "__cxa_atexit"));
  static bool reported = false;
  if (!reported && InProgram(dso)) {
    reported = true;
    Report();
  }
  return real(destructor, object, dso);
}
