#pragma once
// What qzmpurge shows. On a terminal: the screen cleared, the title in yellow and the
// maker's notice in light green at the top, and the list in light red scrolling inside
// rows 9 to 24 below them. Elsewhere (a nightly cron job's mail): the same lines as
// plain text. Texts are code page 437 and go out as UTF-8, control bytes as their glyphs,
// so a name in the score file can never send a terminal a command.
#include <ostream>
#include <string_view>

namespace qzm {

class PurgeScreen {
 public:
  PurgeScreen(std::ostream& out, bool terminal) : out_(out), terminal_(terminal) {}
  void ShowTitle();
  void Line(std::string_view cp437);
  // Gives the terminal back as it was (whole screen scrolling, usual colours) with the
  // cursor below the list; once is enough.
  void Finish();

 private:
  std::ostream& out_;
  bool terminal_;
  bool windowSet_ = false;
  int row_ = 0;
};

}  // namespace qzm
