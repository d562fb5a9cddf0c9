#include "support/pcboard_samples.h"

#include <cstdlib>

namespace vantrel::test {

namespace {

// Appends a field that must start where the image has got to, so a miscounted width
// shows at once rather than shifting every field after it.
class Image {
 public:
  Image& At(size_t offset, std::string_view bytes) {
    if (bytes_.size() != offset) std::abort();
    bytes_.append(bytes);
    return *this;
  }
  std::string Done(size_t length) const {
    if (bytes_.size() != length) std::abort();
    return bytes_;
  }

 private:
  std::string bytes_;
};

using namespace std::string_view_literals;

}  // namespace

void Overwrite(std::string& image, size_t offset, std::string_view bytes) {
  if (offset + bytes.size() > image.size()) std::abort();
  image.replace(offset, bytes.size(), bytes);
}

std::string SamplePcboardSys() {
  return Image()
      .At(0, "-1")  // display on
      .At(2, " 0")  // printer off
      .At(4, "-1")  // page bell on
      .At(6, " 0")  // caller alarm off
      .At(8, " ")   // no next action
      .At(9, "-1")  // error-corrected
      .At(11, "Y")  // graphics
      .At(12, "A")  // node chat status
      .At(13, "38400")
      .At(18, "14400")
      .At(23, "\x07\x00"sv)  // user record 7
      .At(25, "JANE           ")
      .At(40, "SECRET      ")
      .At(52, "\xBC\x02"sv)  // logon minute 700, 11:40
      .At(54, "\x05\x00"sv)  // minutes used 5
      .At(56, "11:40")
      .At(61, "\x5A\x00"sv)  // 90 minutes a day
      .At(63, "\x00\x02"sv)  // 512 K download allowance
      .At(65, "\x03"sv)      // conference 3
      .At(66, "\x09\x00\x00\x00\x00\x01\x00\x00\x00\x00\x00\x00\x00\x00    "sv)
      .At(84, "JANE CALLER              ")
      .At(109, "\x37\x00"sv)  // 55 minutes left
      .At(111, "\x02"sv)      // node 2
      .At(112, "01:00 0-1    ")
      .At(125, "1")  // COM1
      .At(126, "  ")
      // The board's own 20 bytes after the record.
      .At(128, "JaneC\0\0\0\0\0\0\0\0\0\0\0\x2A\x00\x01\x00"sv)
      .Done(148);
}

std::string SampleUsersSys() {
  return Image()
      .At(0, "\x96\x00\x07\x00\x00\x00\xDA\x00\x00\x00"sv)  // header
      .At(10, std::string(29, '\0'))
      .At(39, "\x00"sv)  // not updated
      .At(40, "Jane Caller\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv)
      .At(66, "Harbour Town, ST\0\0\0\0\0\0\0\0\0"sv)
      .At(91, "SECRET\0\0\0\0\0\0\0"sv)
      .At(104, "555-0101      ")
      .At(118, "555-0100\0\0\0\0\0\0"sv)
      .At(132, std::string(8, '\0'))
      .At(140, "\x01"sv)  // expert
      .At(141, "Z")
      .At(142, "\0\0\0"sv)
      .At(145, "\x6E\x00"sv)  // level 110
      .At(147, "\x2A\x00"sv)  // 42 calls
      .At(149, "\x18"sv)      // 24 lines
      .At(150, "\x03\x00"sv)
      .At(152, "\x05\x00"sv)
      .At(154, "\x00\x90\x01\x00"sv)  // 102400 bytes today
      .At(158, "Likes trivia\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"sv)
      .At(189, std::string(31, '\0'))
      .At(220, "\x0F\x00"sv)  // 15 minutes today
      .At(222, "\0\0\0\0"sv)
      .At(226, "\x03\x00"sv)          // last conference
      .At(228, "\x00\x00\x50\x00"sv)  // 5242880 bytes down
      .At(232, "\x00\x00\x10\x00"sv)  // 1048576 bytes up
      .At(236, "\x00"sv)
      .At(237, std::string(13, '\0'))
      .At(250, "\x40\x9C\x00\x00"sv)  // 40000 messages read
      .At(254, "\xE8\x80\x00\x00"sv)  // 33000 messages left
      // The board's extension data after the record.
      .At(258, "PSA1\x01\x02\x03\x04 and the rest of it.  "sv)
      .Done(288);
}

std::string SamplePcboardDat(std::string_view usersFile, std::string_view callerLog) {
  std::string text;
  for (int line = 1; line <= 100; ++line) {
    if (line == 1) {
      text += "*** PCBoard Version 15.0 data file ***";
    } else if (line == 29) {
      text += usersFile;
    } else if (line == 30) {
      text += callerLog;
    } else {
      text += "C:\\PCB\\SETTING" + std::to_string(line);
    }
    text += "\r\n";
  }
  return text;
}

std::string SampleUserFile() {
  std::string file;
  for (int record = 1; record < kSampleUserRecord; ++record) {
    std::string other(400, ' ');
    Overwrite(other, 0, "OTHER CALLER " + std::to_string(record));
    file += other;
  }
  file += Image()
              .At(0, "JANE CALLER              ")
              .At(25, "HARBOUR TOWN, ST        ")
              .At(49, "SECRET      ")
              .At(61, "555-0101     ")
              .At(74, "555-0100     ")
              .At(87, "261219")  // last call, YYMMDD
              .At(93, "19:00")
              .At(98, "N")  // expert mode
              .At(99, "Z")  // protocol
              .At(100, "\x00"sv)
              .At(101, "261201")  // last new-files scan
              .At(107, "\x6E"sv)  // level 110
              .At(108, "\x2A\x00"sv)
              .At(110, "\x18"sv)
              .At(111, "\x03\x00"sv)
              .At(113, "\x05\x00"sv)
              .At(115, std::string(8, '\0'))
              .At(123, "Likes trivia                  ")
              .At(153, std::string(30, ' '))
              .At(183, "\x0F\x00"sv)  // 15 minutes today
              .At(185, "271231")      // expiry
              .At(191, std::string(209, '\0'))
              .Done(400);
  return file;
}

}  // namespace vantrel::test
