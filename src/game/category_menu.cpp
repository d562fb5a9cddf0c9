#include "game/category_menu.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "records/maker_notice.h"
#include "records/subject_ranges.h"
#include "vantrel/base/text.h"
#include "vantrel/door/door.h"
#include "vantrel/door/session_record.h"
#include "vantrel/door/supervision/door_exit.h"
#include "vantrel/door/terminal/boxes.h"
#include "vantrel/door/terminal/door_input.h"
#include "vantrel/door/terminal/door_print.h"

namespace qzm {

using namespace vantrel;

namespace {

// Each choice asks the subjects from first to last, whose record ranges adjoin.
struct Category {
  char key;
  int firstSubject;
  int lastSubject;
};
constexpr Category kCategories[] = {
    {'1', 1, 1}, {'2', 2, 2}, {'3', 3, 3}, {'4', 4, 4},
    {'5', 1, 2}, {'6', 3, 4}, {'7', 1, 3}, {'8', 1, 4},
};

constexpr std::string_view kMenuLines[] = {
    " 1.  Potpourri                            5.  1 and 2         ",
    " 2.  Science and Nature                   6.  3 and 4         ",
    " 3.  Sports and Recreation                7.  1, 2 and 3      ",
    " 4.  Entertainment                        8.  All Categories  ",
};

constexpr float kMenuTimeout = 45;

void DrawMenu(Game& game) {
  Door& door = game.door;
  DoorClearScreen(door);
  DrawBox(door, {.top = 1,
                 .left = 1,
                 .bottom = 10,
                 .right = 80,
                 .style = 2,
                 .frameFg = 11,
                 .frameBg = 1,
                 .fillFg = 8,
                 .fillBg = 0,
                 .fillChar = 225,
                 .shadow = 0,
                 .title = GameTitle(door)});
  DoorPrint(door, kMakerNoticeLine1, {.fg = 8, .bg = 0, .row = 22, .column = 1, .centre = 1});
  DoorPrint(door, " Please select one trivia category. ",
            {.fg = 0, .bg = 3, .row = 3, .column = 2, .centre = 1});
  for (int i = 0; i < 4; ++i)
    DoorPrint(door, kMenuLines[i], {.fg = 0, .bg = 6, .row = 5 + i, .column = 2, .centre = 1});
}

// The menu's key, or nothing for input that only asks again (a time-out included).
std::optional<char> ReadChoice(Door& door) {
  DoorPrint(door, " Select one [ 1-8 <Q>uit / <R>edraw ] : ",
            {.fg = 15, .bg = 4, .row = 13, .column = 2});
  const std::string key = UpperCase(DoorInput(door, 1, kMenuTimeout, 0, 0));
  if (key.size() != 1 || std::string_view("12345678QR").find(key[0]) == std::string_view::npos)
    return std::nullopt;
  return key[0];
}

}  // namespace

std::string GameTitle(const Door& door) {
  const SessionRecord& s = door.session;
  return s.bbsName + " presents : " + s.doorName + s.doorVersion;
}

void CategoryMenu(Game& game) {
  Door& door = game.door;
  DrawMenu(game);
  for (;;) {
    const std::optional<char> key = ReadChoice(door);
    if (!key) continue;
    if (*key == 'R') {
      DrawMenu(game);
      continue;
    }
    if (*key == 'Q') {
      DoorClearScreen(door);
      DoorExit(door, ExitMode::Goodbye);
    }
    DoorPrint(door, " INITIALIZING Database .... ",
              {.fg = 14, .bg = 0, .blink = 1, .row = 15, .column = 2});
    for (const Category& category : kCategories) {
      if (category.key != *key) continue;
      game.firstRecord = static_cast<int16_t>(FindSubject(category.firstSubject)->firstRecord);
      game.lastRecord = static_cast<int16_t>(FindSubject(category.lastSubject)->lastRecord);
    }
    return;
  }
}

void FillQuestionOrder(Game& game) {
  game.order.clear();
  for (int record = game.firstRecord; record <= game.lastRecord; ++record)
    game.order.push_back(static_cast<int16_t>(record));
}

void ShuffleQuestionOrder(Game& game) {
  const int first = game.firstRecord;
  const int last = game.lastRecord;
  const int count = last - first + 1;
  if (count < 1 || game.order.size() != static_cast<size_t>(count)) return;
  auto at = [&](int position) -> int16_t& {
    return game.order[static_cast<size_t>(position - first)];
  };
  for (int i = first; i <= last; ++i) {
    const double r = game.random.Next();
    // A source that broke its promise of r < 1 must not reach past the range.
    const int j = std::clamp(static_cast<int>(std::floor(r * count + first)), first, last);
    std::swap(at(i), at(j));
  }
}

}  // namespace qzm
