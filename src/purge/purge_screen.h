#pragma once
// What qzmpurge shows. On a terminal: the screen cleared, the title in yellow and the
// maker's notice in light green at the top, and the list in light red scrolling inside
// rows 9 to 24 below them. Elsewhere (a nightly cron job's mail): the same lines as
// plain text. Texts are code page 437 and go out as UTF-8, control bytes as their glyphs,
// so a name in the score file can never send a terminal a command.
#include <ostream>
#include <string>
#include <string_view>

namespace qzm {

class PurgeScreen {
 public:
  PurgeScreen(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
  void ShowTitle();
  void Line(std::string_view cp437);
  // Gives the terminal back as it was (whole screen scrolling, usual colours) with the
  // cursor below the list, and sends what is still held; once is enough.
  void Finish();

 private:
  // The list goes out in blocks of this size: a purge of 50,000 games lists 2.7 MB.
  static constexpr size_t kBlockBytes = 256 * 1024;
  void Send();

  std::ostream& out_;
  bool terminal_;
  bool windowSet_ = false;
  int row_ = 0;
  std::string pending_;
};

}  // namespace qzm
