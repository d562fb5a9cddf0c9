/*
 * Draws the 80 by 25 screen model on a real terminal through ncurses and reads that terminal's
 * keys back. Open checks the terminal, duplicates its descriptors and builds a Session, which
 * holds the state of one curses screen; Attach then hooks the model's presenter and bell to Draw
 * and Beep. Curses has one current screen for the whole process, so the methods select their own
 * with set_term before they use it. While suspended or after a hang-up, drawing, beeping and key
 * reading return at once.
 */
#include "vantrel/platform/console/console_renderer.h"

// Must be defined before curses.h is included, so that the header declares the wide-character
// calls used below, such as wget_wch and setcchar.
#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string_view>

#include "vantrel/base/cp437.h"
#include "vantrel/platform/console/console_layout.h"
#include "vantrel/platform/console/console_style.h"
#include "vantrel/platform/console/local_keyboard.h"

namespace vantrel {

namespace {

bool LocaleIsUtf8() {
  return std::string_view(nl_langinfo(CODESET)) == "UTF-8";
}

// Wide-character curses encodes through the locale; a door started by a BBS often has
// no locale in its environment at all, yet its terminal speaks UTF-8.
void EnsureUtf8Locale() {
  // A C or C++ program starts in the "C" locale, so the environment's choice takes effect only
  // through the setlocale call that follows. The change applies to the character type of the whole
  // process.
  if (LocaleIsUtf8()) return;
  if (std::setlocale(LC_CTYPE, "") != nullptr && LocaleIsUtf8()) return;
  std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Terminals do not all honour the keypad mode that the terminal description assumes,
// so the common sequences of either mode are taught as well where they are free.
void DefineCommonKeys() {
  struct Binding {
    const char* sequence;
    int key;
  };
  static const Binding kBindings[] = {
      {"\x1B[A", KEY_UP},      {"\x1BOA", KEY_UP},     {"\x1B[B", KEY_DOWN},
      {"\x1BOB", KEY_DOWN},    {"\x1B[C", KEY_RIGHT},  {"\x1BOC", KEY_RIGHT},
      {"\x1B[D", KEY_LEFT},    {"\x1BOD", KEY_LEFT},   {"\x1B[H", KEY_HOME},
      {"\x1BOH", KEY_HOME},    {"\x1B[1~", KEY_HOME},  {"\x1B[7~", KEY_HOME},
      {"\x1B[F", KEY_END},     {"\x1BOF", KEY_END},    {"\x1B[4~", KEY_END},
      {"\x1B[8~", KEY_END},    {"\x1B[2~", KEY_IC},    {"\x1B[3~", KEY_DC},
      {"\x1B[5~", KEY_PPAGE},  {"\x1B[6~", KEY_NPAGE}, {"\x1BOP", KEY_F(1)},
      {"\x1BOQ", KEY_F(2)},    {"\x1BOR", KEY_F(3)},   {"\x1BOS", KEY_F(4)},
      {"\x1B[11~", KEY_F(1)},  {"\x1B[12~", KEY_F(2)}, {"\x1B[13~", KEY_F(3)},
      {"\x1B[14~", KEY_F(4)},  {"\x1B[15~", KEY_F(5)}, {"\x1B[17~", KEY_F(6)},
      {"\x1B[18~", KEY_F(7)},  {"\x1B[19~", KEY_F(8)}, {"\x1B[20~", KEY_F(9)},
      {"\x1B[21~", KEY_F(10)}, {"\x1B[[A", KEY_F(1)},  {"\x1B[[B", KEY_F(2)},
      {"\x1B[[C", KEY_F(3)},   {"\x1B[[D", KEY_F(4)},  {"\x1B[[E", KEY_F(5)},
  };
  for (const auto& binding : kBindings) {
    // key_defined gives 0 only for a sequence that is neither bound nor the start of a longer one,
    // so bindings from the terminal description win. Both calls act on the current screen, so
    // newterm must have run.
    if (key_defined(binding.sequence) == 0) define_key(binding.sequence, binding.key);
  }
}

// Whether the terminal type is known and can place the cursor (a terminal that cannot
// cannot show a screen). Asked before newterm, which does not free what it set up
// when it fails.
bool TerminalUsable(const std::string& type, int fd) {
  // setupterm replaces the global cur_term. The earlier value is put back on both paths, so a
  // screen that is already open keeps its own description.
  TERMINAL* previous = cur_term;
  int status = 0;
  if (setupterm(type.c_str(), fd, &status) != OK) {
    set_curterm(previous);
    return false;
  }
  const char* cursorAddress = tigetstr("cup");
  // tigetstr gives null for a capability the terminal lacks and -1 for a name that is not a string
  // capability.
  bool usable = cursorAddress != nullptr && cursorAddress != reinterpret_cast<const char*>(-1);
  // set_curterm returns the description it replaces, here the one just loaded for the check, and
  // that is what gets freed.
  del_curterm(set_curterm(previous));
  return usable;
}

int ScanCodeOfKey(wint_t key) {
  switch (key) {
    case KEY_UP:
      return scan::kUp;
    case KEY_DOWN:
      return scan::kDown;
    case KEY_LEFT:
      return scan::kLeft;
    case KEY_RIGHT:
      return scan::kRight;
    case KEY_HOME:
      return scan::kHome;
    case KEY_END:
      return 79;
    case KEY_PPAGE:
      return scan::kPageUp;
    case KEY_NPAGE:
      return scan::kPageDown;
    case KEY_IC:
      return scan::kInsert;
    case KEY_DC:
      return scan::kDelete;
    default:
      break;
  }
  // F1 to F10 have consecutive scan codes from 59.
  if (key >= static_cast<wint_t>(KEY_F(1)) && key <= static_cast<wint_t>(KEY_F(10))) {
    // F3, for example, is two past F1 and gives 61, and F10 gives 68.
    return 59 + static_cast<int>(key - KEY_F(1));
  }
  // Zero means that the key has no PC counterpart here; ReadKeys then drops it.
  return 0;
}

}  // namespace

struct ConsoleRenderer::Session {
  SCREEN* screen = nullptr;
  FILE* in = nullptr;
  FILE* out = nullptr;
  ColourDepth depth = ColourDepth::None;
  // Borrowed, not owned. The screen must live until Detach has run, because Detach still calls
  // into it to remove the callbacks.
  LocalScreen* attached = nullptr;
  bool suspended = false;
  bool hungUp = false;

  // Curses goes first and the streams last, since endwin still writes to out to restore the
  // terminal. A suspended session has already had its endwin.
  ~Session() {
    if (screen != nullptr) {
      set_term(screen);
      if (!suspended) endwin();
      delscreen(screen);
    }
    if (in != nullptr) std::fclose(in);
    if (out != nullptr) std::fclose(out);
  }

  void SetUpColours() {
    if (!has_colors() || start_color() == ERR) return;
    // COLORS and COLOR_PAIRS have their values only once start_color has run.
    depth = ChooseColourDepth(true, COLORS, COLOR_PAIRS);
    if (depth == ColourDepth::None) return;
    // Sets colour pair 0, which init_pair is not used for; the loop below skips it for that
    // reason.
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    int foregrounds = depth == ColourDepth::Sixteen ? 16 : 8;
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < foregrounds; ++fg) {
        int pair = ColourPairOf(fg, bg, depth);
        if (pair != 0)
          init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
      }
    }
  }

  // A terminal that has gone away keeps its descriptor readable for ever; stop
  // listening to it so that waiting does not spin.
  void NoticeHangUp() {
    pollfd p{fileno(in), POLLIN, 0};
    if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) hungUp = true;
  }
};

ConsoleRenderer::ConsoleRenderer(std::unique_ptr<Session> session) : session_(std::move(session)) {}

ConsoleRenderer::~ConsoleRenderer() {
  Detach();
}

// Gives nullptr when either descriptor is no terminal, the type is unknown or cannot place the
// cursor, or curses fails to start. The caller keeps its own descriptors, as the session works on
// duplicates.
std::unique_ptr<ConsoleRenderer> ConsoleRenderer::Open(int inFd, int outFd,
                                                       const std::string& terminalType) {
  if (inFd < 0 || outFd < 0 || !::isatty(inFd) || !::isatty(outFd)) return nullptr;
  std::string type = terminalType;
  if (type.empty()) {
    const char* env = std::getenv("TERM");
    type = env != nullptr ? env : "";
  }
  if (type.empty() || !TerminalUsable(type, outFd)) return nullptr;
  EnsureUtf8Locale();

  auto session = std::make_unique<Session>();
  // The lower bound of 3 keeps the duplicates off the standard streams even when one of those is
  // closed, and close-on-exec keeps them out of programs the process starts.
  int in = ::fcntl(inFd, F_DUPFD_CLOEXEC, 3);
  int out = ::fcntl(outFd, F_DUPFD_CLOEXEC, 3);
  if (in >= 0) session->in = ::fdopen(in, "r");
  if (out >= 0) session->out = ::fdopen(out, "w");
  if (session->in == nullptr || session->out == nullptr) {
    // A successful fdopen hands the descriptor to its stream, which the session closes. Only one
    // that got no stream has to be closed here.
    if (session->in == nullptr && in >= 0) ::close(in);
    if (session->out == nullptr && out >= 0) ::close(out);
    return nullptr;
  }
  session->screen = newterm(type.c_str(), session->out, session->in);
  if (session->screen == nullptr) return nullptr;
  set_term(session->screen);
  // Raw, so that the sysop's control keys reach the door as the PC keyboard gave them.
  raw();
  noecho();
  nonl();
  // Makes curses report cursor and function keys as single key codes, which ReadKeys relies on.
  keypad(stdscr, TRUE);
  // Makes wget_wch return ERR when no input is waiting, which is what ends the loop in ReadKeys.
  nodelay(stdscr, TRUE);
  // A lone ESC is a key of its own; wait only briefly for the rest of a sequence.
  set_escdelay(25);
  DefineCommonKeys();
  session->SetUpColours();
  return std::unique_ptr<ConsoleRenderer>(new ConsoleRenderer(std::move(session)));
}

std::unique_ptr<ConsoleRenderer> ConsoleRenderer::OpenDevice(const std::string& path) {
  // O_NOCTTY keeps the opened device from becoming the process's controlling terminal.
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  auto renderer = Open(fd, fd);
  ::close(fd);
  return renderer;
}

void ConsoleRenderer::Attach(LocalScreen& screen) {
  // Takes the callbacks off a screen attached earlier, so that it no longer calls into this
  // renderer.
  Detach();
  session_->attached = &screen;
  screen.SetPresenter([this](const LocalScreen& s) { Draw(s); });
  screen.SetBell([this] { Beep(); });
  screen.Invalidate();
  Redraw();
}

void ConsoleRenderer::Detach() {
  if (session_->attached != nullptr) {
    session_->attached->SetPresenter(nullptr);
    session_->attached->SetBell(nullptr);
  }
  session_->attached = nullptr;
}

void ConsoleRenderer::Draw(const LocalScreen& screen) {
  Session& s = *session_;
  if (s.suspended || s.hungUp) return;
  set_term(s.screen);
  // LINES and COLS belong to the current screen, so they are read after set_term. The layout is
  // rebuilt on each draw, which lets it follow both a new size and the cursor.
  const ConsoleLayout layout(LINES, COLS, screen.CursorRow());
  int shownColumns = std::min(COLS, LocalScreen::kColumns);
  for (int r = 1; r <= LocalScreen::kRows; ++r) {
    int row = layout.TerminalRowOf(r);
    if (row < 0) continue;
    for (int c = 0; c < shownColumns; ++c) {
      const ScreenCell& cell = screen.CellAt(r, c + 1);
      ConsoleLook look = LookOfAttribute(cell.attr, s.depth);
      wchar_t glyph = static_cast<wchar_t>(Cp437ToUnicode(cell.ch));
      // A glyph of another width would shift the rest of the row.
      if (::wcwidth(glyph) != 1) glyph = L'?';
      const wchar_t text[2] = {glyph, L'\0'};
      attr_t attrs = A_NORMAL;
      if (look.bold) attrs |= A_BOLD;
      if (look.blink) attrs |= A_BLINK;
      if (look.reverse) attrs |= A_REVERSE;
      cchar_t shown;
      setcchar(&shown, text, attrs, static_cast<short>(look.pair), nullptr);
      mvwadd_wch(stdscr, row, c, &shown);
    }
  }
  if (layout.NoticeRow() >= 0) {
    wmove(stdscr, layout.NoticeRow(), 0);
    wclrtoeol(stdscr);
    mvwaddnstr(stdscr, layout.NoticeRow(), 0, layout.Notice().c_str(), COLS);
  }
  int cursorRow = layout.TerminalRowOf(screen.CursorRow());
  int cursorColumn = screen.CursorColumn() - 1;
  // A cursor column of 81 gives 80 here, which is past the last shown column, so the cursor is
  // hidden.
  if (screen.CursorVisible() && cursorRow >= 0 && cursorColumn < shownColumns) {
    curs_set(1);
    wmove(stdscr, cursorRow, cursorColumn);
  } else {
    curs_set(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
}

void ConsoleRenderer::Redraw() {
  Session& s = *session_;
  if (s.suspended || s.hungUp) return;
  set_term(s.screen);
  // Makes the next update repaint the whole terminal instead of sending only the cells curses
  // believes have changed.
  clearok(curscr, TRUE);
  // The layout may have changed with the size: nothing of the old one may stay.
  werase(stdscr);
  if (s.attached != nullptr) {
    Draw(*s.attached);
  } else {
    wnoutrefresh(stdscr);
    doupdate();
  }
}

void ConsoleRenderer::Beep() {
  Session& s = *session_;
  if (s.suspended || s.hungUp) return;
  set_term(s.screen);
  beep();
}

void ConsoleRenderer::Suspend() {
  Session& s = *session_;
  if (s.suspended) return;
  set_term(s.screen);
  // Saves the raw, no-echo modes before endwin leaves them, so that reset_prog_mode in Resume can
  // bring them back.
  def_prog_mode();
  endwin();
  s.suspended = true;
}

void ConsoleRenderer::Resume() {
  Session& s = *session_;
  if (!s.suspended) return;
  set_term(s.screen);
  reset_prog_mode();
  // Must be cleared before Redraw, which does nothing while the session is suspended.
  s.suspended = false;
  Redraw();
}

bool ConsoleRenderer::Suspended() const {
  return session_->suspended;
}

std::vector<TerminalKey> ConsoleRenderer::ReadKeys() {
  Session& s = *session_;
  std::vector<TerminalKey> keys;
  if (s.suspended || s.hungUp) return keys;
  set_term(s.screen);
  for (;;) {
    wint_t code = 0;
    int kind = wget_wch(stdscr, &code);
    if (kind == ERR) break;
    if (kind != KEY_CODE_YES) {
      keys.push_back({static_cast<char32_t>(code), 0});
    } else if (code == KEY_RESIZE) {
      // Curses has already taken over the new size when it reports this key, so a redraw is enough
      // and no key is passed on.
      Redraw();
    } else if (code == KEY_ENTER) {
      keys.push_back({U'\r', 0});
    } else if (code == KEY_BACKSPACE) {
      keys.push_back({U'\b', 0});
    } else if (int scanCode = ScanCodeOfKey(code); scanCode != 0) {
      keys.push_back({0, scanCode});
    }
  }
  // Checked after the loop, so keys that arrived before the terminal went away are still returned.
  s.NoticeHangUp();
  return keys;
}

int ConsoleRenderer::InputFd() const {
  const Session& s = *session_;
  return s.hungUp ? -1 : fileno(s.in);
}

int ConsoleRenderer::OutputFd() const {
  const Session& s = *session_;
  return s.hungUp ? -1 : fileno(s.out);
}

}  // namespace vantrel
