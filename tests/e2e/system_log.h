#pragma once
// The system log as a door under test sees it: a datagram socket of the test's own that
// the preloaded capture library (syslog_capture.cpp) sends the door's messages to.
#include <string>
#include <vector>

#include "e2e/door_process.h"

namespace qzm::test {

class SystemLogCapture {
 public:
  SystemLogCapture();
  ~SystemLogCapture();
  SystemLogCapture(const SystemLogCapture&) = delete;
  SystemLogCapture& operator=(const SystemLogCapture&) = delete;

  bool Ready() const { return fd_ >= 0; }
  // What a door's environment needs for its log to come here.
  std::vector<std::string> Environment() const;
  // The messages received so far, each "<PRIORITY>IDENT: TEXT".
  std::vector<std::string> Messages();

 private:
  std::string directory_;
  std::string path_;
  int fd_ = -1;
  std::vector<std::string> messages_;
};

}  // namespace qzm::test
