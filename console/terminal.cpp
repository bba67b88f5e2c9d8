// The terminal backend: the cell screen drawn with ncursesw, keys read from the same
// terminal and decoded by decode_keys.
//
// Only cells that changed since the last drawing are drawn again, so a screen full of
// text costs what the terminal needs for the difference, not for 2000 cells.
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"

namespace console {

namespace {

constexpr int kEscDelayMs = 25;  // tells a lone ESC from the start of a function key

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// PC colour numbers 0-7 (blue is 1, red 4) to the curses ones (red is 1, blue 4).
constexpr short kPcToCurses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                  COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// How PC attribute bytes become curses colour pairs and attributes on this terminal:
// 16 foreground colours where the terminal has them, else 8 with bold for the bright
// ones, else (no colour at all) bold and reverse.
//
// Pair 0 cannot be redefined, and a terminal such as the Linux console has exactly 64
// pairs, 0-63, for the 64 combinations of 8 colours. So pair 0 is made light grey on black
// (assume_default_colors) and serves that combination, and black on black takes its place.
class Palette {
 public:
  // Defines the colour pairs; after newterm.
  void init() {
    if (!has_colors() || start_color() == ERR) return;
    if (COLORS >= 16 && COLOR_PAIRS >= 8 * 16) {
      mode_ = Mode::kSixteen;
      foregrounds_ = 16;
    } else if (COLOR_PAIRS >= 8 * 8) {
      mode_ = Mode::kEight;
      foregrounds_ = 8;
    } else {
      return;
    }
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
    for (int bg = 0; bg < 8; ++bg) {
      for (int fg = 0; fg < foregrounds_; ++fg) {
        const short pair = pair_for(fg, bg);
        if (pair != 0) init_pair(pair, curses_colour(fg), kPcToCurses[bg]);
      }
    }
  }

  // The pair and attributes that show `attr`; bit 7 blinks.
  void style(uint8_t attr, short& pair, attr_t& attrs) const {
    const int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
    attrs = (attr & 0x80) != 0 ? A_BLINK : A_NORMAL;
    switch (mode_) {
      case Mode::kSixteen:
        pair = pair_for(fg, bg);
        break;
      case Mode::kEight:
        pair = pair_for(fg & 7, bg);
        if (fg >= 8) attrs |= A_BOLD;
        break;
      case Mode::kNone:
        pair = 0;
        if (fg >= 8) attrs |= A_BOLD;
        if (bg != 0) attrs |= A_REVERSE;
        break;
    }
  }

 private:
  enum class Mode { kNone, kEight, kSixteen };
  static short curses_colour(int pc) { return static_cast<short>(kPcToCurses[pc & 7] + (pc & 8)); }
  // Light grey on black (7) is pair 0; black on black takes pair 7.
  short pair_for(int fg, int bg) const {
    const int n = bg * foregrounds_ + fg;
    return static_cast<short>(n == 7 ? 0 : n == 0 ? 7 : n);
  }
  Mode mode_ = Mode::kNone;
  int foregrounds_ = 0;
};

class TerminalBackend : public Backend {
 public:
  TerminalBackend(SCREEN* screen, File out, File in)
      : screen_(screen), out_(std::move(out)), in_(std::move(in)) {
    palette_.init();
  }
  ~TerminalBackend() override {
    set_term(screen_);
    endwin();
    delscreen(screen_);
  }

  void present(const Screen& screen) override {
    set_term(screen_);
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col)
        if (!drawn_ || screen.at(row, col) != last_.at(row, col)) draw_cell(row, col, screen.at(row, col));
    last_ = screen;
    drawn_ = true;
    place_cursor();
    refresh();
  }

  bool key_waiting() override {
    if (keys_.empty()) read_input();
    return !keys_.empty();
  }

  int read_key() override {
    if (!key_waiting()) return -1;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  int input_fd() const override { return fileno(in_.get()); }
  int output_fd() const override { return fileno(out_.get()); }

  void bell() override {
    set_term(screen_);
    beep();
  }

  void suspend() override {
    set_term(screen_);
    endwin();
  }

  void resume() override {
    set_term(screen_);
    refresh();
    redraw();
  }

 private:
  void draw_cell(int row, int col, Cell cell) {
    wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
    if (wcwidth(text[0]) != 1) text[0] = L'?';  // a locale that cannot show the glyph
    short pair = 0;
    attr_t attrs = A_NORMAL;
    palette_.style(cell.attr, pair, attrs);
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvadd_wch(row - 1, col - 1, &cc);  // fails harmlessly outside a small terminal
  }

  void place_cursor() {
    const int visibility = last_.cursor_visible ? 1 : 0;
    if (visibility != cursor_visibility_) {
      curs_set(visibility);
      cursor_visibility_ = visibility;
    }
    move(last_.cursor_row - 1, last_.cursor_col - 1);
  }

  // Draws every cell again, on a terminal whose contents are unknown.
  void redraw() {
    clearok(curscr, TRUE);
    drawn_ = false;
    cursor_visibility_ = -1;
    present(Screen(last_));
  }

  // Takes everything the terminal has sent so far and decodes it.
  void read_input() {
    set_term(screen_);
    std::vector<TermInput> burst;
    bool resized = false;
    wint_t ch = 0;
    for (int got; (got = get_wch(&ch)) != ERR;) {
      const bool function_key = got == KEY_CODE_YES;
      if (function_key && ch == KEY_RESIZE) resized = true;
      burst.push_back({function_key, static_cast<int>(ch)});
    }
    if (resized) redraw();
    for (int key : decode_keys(burst)) keys_.push_back(key);
  }

  SCREEN* screen_;
  File out_, in_;
  Palette palette_;
  Screen last_;  // what the terminal shows
  bool drawn_ = false;
  int cursor_visibility_ = -1;
  std::deque<int> keys_;
};

// Characters are drawn as Unicode: the character type must be UTF-8 even when the
// environment names none (the number format and the rest stay as they are).
void use_utf8_characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Opens the terminal for reading and writing; the descriptors are our own copies, so
// closing them leaves standard input and output alone.
bool open_terminal(const std::string& tty_path, File& out, File& in, std::string& err) {
  const std::string name = tty_path.empty() ? "standard input/output" : tty_path;
  int in_fd = -1, out_fd = -1;
  if (tty_path.empty()) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
      err = name + " is not a terminal";
      return false;
    }
    in_fd = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    out_fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
  } else {
    in_fd = open(tty_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (in_fd < 0) {
      err = "cannot open " + name + ": " + std::strerror(errno);
      return false;
    }
    if (!isatty(in_fd)) {
      close(in_fd);
      err = name + " is not a terminal";
      return false;
    }
    out_fd = fcntl(in_fd, F_DUPFD_CLOEXEC, 0);
  }
  in.reset(in_fd >= 0 ? fdopen(in_fd, "r") : nullptr);
  out.reset(out_fd >= 0 ? fdopen(out_fd, "w") : nullptr);
  if (!in || !out) {
    if (!in && in_fd >= 0) close(in_fd);
    if (!out && out_fd >= 0) close(out_fd);
    err = "cannot open " + name + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// Raw keys (Ctrl-C is a key, not a signal), no echo, function keys decoded, reads that
// never wait.
void configure_terminal() {
  raw();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(kEscDelayMs);
}

}  // namespace

std::unique_ptr<Backend> make_terminal_backend(const std::string& tty_path, std::string& err) {
  File out, in;
  if (!open_terminal(tty_path, out, in, err)) return nullptr;
  use_utf8_characters();
  SCREEN* screen = newterm(nullptr, out.get(), in.get());
  if (screen == nullptr) {
    const char* term = std::getenv("TERM");
    err = std::string("cannot use terminal type \"") + (term != nullptr ? term : "") + "\"";
    return nullptr;
  }
  set_term(screen);
  configure_terminal();
  return std::make_unique<TerminalBackend>(screen, std::move(out), std::move(in));
}

}  // namespace console
