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
#include <csignal>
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
#include "console/terminal_link.h"
#include "console/vt_screen_save.h"

namespace console {

namespace {

constexpr int kEscDelayMs = 25;  // tells a lone ESC from the start of a function key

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
      case Mode::kSixteen: pair = pair_for(fg, bg); break;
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

// Set by SIGWINCH, which also writes a byte into the resize pipe so that a key wait that
// is about to block (or is blocking) wakes. The screen library sees only the link's pipe
// and could not find the terminal's new size: the backend reads it and tells the library.
volatile std::sig_atomic_t resized_flag = 0;
int resize_pipe[2] = {-1, -1};
void on_resize(int) {
  const int saved = errno;
  resized_flag = 1;
  if (resize_pipe[1] >= 0) (void)!write(resize_pipe[1], "w", 1);
  errno = saved;
}

// The resize pipe, made once; both ends never block.
void make_resize_pipe() {
  if (resize_pipe[0] >= 0) return;
  if (pipe2(resize_pipe, O_CLOEXEC | O_NONBLOCK) != 0) resize_pipe[0] = resize_pipe[1] = -1;
}

void empty_resize_pipe() {
  char buf[64];
  if (resize_pipe[0] >= 0)
    while (read(resize_pipe[0], buf, sizeof buf) > 0) {
    }
}

// The xterm private mode of the alternate screen: it also saves and restores the cursor.
// A terminal that does not know it ignores it.
constexpr const char* kEnterAlternate = "\x1b[?1049h";
constexpr const char* kLeaveAlternate = "\x1b[?1049l";

// True when the terminal type has its own sequence for the alternate screen (smcup),
// which the screen library sends itself.
bool names_alternate_screen() {
  const char* smcup = tigetstr(const_cast<char*>("smcup"));
  return smcup != nullptr && smcup != reinterpret_cast<char*>(-1) && *smcup != '\0';
}

class TerminalBackend : public Backend {
 public:
  TerminalBackend(SCREEN* screen, std::unique_ptr<TerminalLink> link, TerminalOptions options)
      : screen_(screen), link_(std::move(link)), options_(options) {
    keep_console_screen();  // before the first drawing reaches the terminal
    palette_.init();
    own_alternate_ = options_.keep_shell_screen && !names_alternate_screen();
    enter_alternate();
    size_ = link_->size();
    link_->pump();
  }
  ~TerminalBackend() override {
    set_term(screen_);
    endwin();
    leave_alternate();
    link_->drain(kGoodbyeMs);
    put_back_console_screen();  // after the library's last output, which would move the cursor
    delscreen(screen_);
    link_.reset();  // the terminal's own mode back before the note
    if (!console_note_.empty())
      std::fprintf(stderr, "%s: the shell's screen could not be put back (%s)\n",
                   program_invocation_short_name, console_note_.c_str());
  }

  void present(const Screen& screen) override {
    set_term(screen_);
    if (too_small()) {
      show_size_needed(screen);
      return;
    }
    if (link_->take_damage()) {
      clearok(curscr, TRUE);
      drawn_ = false;
      cursor_visibility_ = -1;
    }
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col)
        if (!drawn_ || screen.at(row, col) != last_.at(row, col))
          draw_cell(row, col, screen.at(row, col));
    last_ = screen;
    drawn_ = true;
    place_cursor();
    refresh();
    link_->pump();
  }

  bool key_waiting() override {
    link_->pump();  // what the terminal could not take before
    if (keys_.empty()) read_input();
    // Keys typed at a terminal too small for the screen would act on rows it cannot show.
    if (too_small()) keys_.clear();
    return !keys_.empty();
  }

  int read_key() override {
    if (!key_waiting()) return -1;
    const int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  int input_fd() const override { return link_->in_fd(); }
  int resize_fd() const override { return resize_pipe[0]; }
  int output_fd() const override { return link_->out_fd(); }

  void bell() override {
    set_term(screen_);
    beep();
    link_->pump();
  }

  void suspend() override {
    set_term(screen_);
    endwin();
    leave_alternate();
    link_->drain(kGoodbyeMs);
    put_back_console_screen();
    link_->restore_mode();
  }

  void resume() override {
    set_term(screen_);
    keep_console_screen();  // what the shell left is what comes back after
    link_->make_raw();
    refresh();
    enter_alternate();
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

  void enter_alternate() {
    if (own_alternate_) std::fputs(kEnterAlternate, link_->library_output());
  }
  // After endwin, so that the library's last output lands on the alternate screen.
  void leave_alternate() {
    if (own_alternate_) std::fputs(kLeaveAlternate, link_->library_output());
  }

  // A Linux virtual console has no alternate screen: the shell's screen is read from the
  // console itself and written back at the end. Elsewhere nothing is kept here.
  void keep_console_screen() {
    if (!options_.keep_shell_screen) return;
    std::string err;
    console_screen_ = VtScreenSave::take(link_->out_fd(), err);
    console_note_ = err;  // empty when kept, or when the terminal is no virtual console
  }
  void put_back_console_screen() {
    std::string err;
    if (console_screen_ && !console_screen_->put_back(err)) console_note_ = err;
  }

  bool too_small() const {
    return options_.need_whole_screen && (size_.ws_row < kRows || size_.ws_col < kCols);
  }

  // Instead of the screen, which is kept to be drawn whole once the terminal is large
  // enough.
  void show_size_needed(const Screen& screen) {
    last_ = screen;
    drawn_ = false;
    erase();
    const std::string text = "The screen needs " + std::to_string(kCols) + " x " +
                             std::to_string(kRows) + " characters; this one has " +
                             std::to_string(size_.ws_col) + " x " + std::to_string(size_.ws_row) +
                             ".";
    mvaddstr(0, 0, text.c_str());
    mvaddstr(2, 0, "Make the window larger to go on.");
    curs_set(0);
    cursor_visibility_ = -1;
    refresh();
    link_->pump();
  }

  // The terminal's new size for the screen library, then everything drawn afresh.
  void take_new_size() {
    size_ = link_->size();
    if (size_.ws_row != LINES || size_.ws_col != COLS) resizeterm(size_.ws_row, size_.ws_col);
    redraw();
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
      // The library's own note of a new size (after resizeterm): the signal told already.
      if (function_key && ch == KEY_RESIZE) continue;
      burst.push_back({function_key, static_cast<int>(ch)});
    }
    empty_resize_pipe();
    if (resized_flag) {
      resized_flag = 0;
      resized = true;
    }
    if (resized) take_new_size();
    for (int key : decode_keys(burst)) keys_.push_back(key);
  }

  static constexpr int kGoodbyeMs = 500;  // for the last output before the terminal is given back

  SCREEN* screen_;
  std::unique_ptr<TerminalLink> link_;
  TerminalOptions options_;
  bool own_alternate_ = false;  // the alternate screen is asked for here, not by the library
  winsize size_{};              // the terminal's size as last read
  Palette palette_;
  Screen last_;  // what the terminal shows
  bool drawn_ = false;
  int cursor_visibility_ = -1;
  std::deque<int> keys_;
  std::unique_ptr<VtScreenSave> console_screen_;  // the shell's, on a Linux virtual console
  std::string console_note_;  // why that screen was not kept or put back; empty for no failure
};

// Characters are drawn as Unicode: the character type must be UTF-8 even when the
// environment names none (the number format and the rest stay as they are).
void use_utf8_characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
}

// Opens the terminal for reading and writing as open files of the door's own (a path
// opened anew, /proc/self/fd/N for standard input and output), so that neither their
// flags nor their closing touch anyone else's.
bool open_terminal(const std::string& tty_path, int& in_fd, int& out_fd, std::string& err) {
  const std::string name = tty_path.empty() ? "standard input/output" : tty_path;
  if (tty_path.empty() && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
    err = name + " is not a terminal";
    return false;
  }
  in_fd =
      open(tty_path.empty() ? "/proc/self/fd/0" : tty_path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (in_fd < 0) {
    err = "cannot open " + name + ": " + std::strerror(errno);
    return false;
  }
  if (!isatty(in_fd)) {
    close(in_fd);
    err = name + " is not a terminal";
    return false;
  }
  out_fd = tty_path.empty() ? open("/proc/self/fd/1", O_RDWR | O_NOCTTY | O_CLOEXEC)
                            : fcntl(in_fd, F_DUPFD_CLOEXEC, 0);
  if (out_fd < 0) {
    close(in_fd);
    err = "cannot open " + name + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

// The screen library takes its size from the environment: the link's pipe has none.
SCREEN* new_screen(TerminalLink& link) {
  const winsize ws = link.size();
  const char* old_lines = std::getenv("LINES");
  const char* old_cols = std::getenv("COLUMNS");
  const std::string keep_lines = old_lines ? old_lines : "", keep_cols = old_cols ? old_cols : "";
  setenv("LINES", std::to_string(ws.ws_row).c_str(), 1);
  setenv("COLUMNS", std::to_string(ws.ws_col).c_str(), 1);
  SCREEN* screen = newterm(nullptr, link.library_output(), link.library_input());
  if (old_lines)
    setenv("LINES", keep_lines.c_str(), 1);
  else
    unsetenv("LINES");
  if (old_cols)
    setenv("COLUMNS", keep_cols.c_str(), 1);
  else
    unsetenv("COLUMNS");
  return screen;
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

std::unique_ptr<Backend> make_terminal_backend(const std::string& tty_path, std::string& err,
                                               TerminalOptions options) {
  int in_fd = -1, out_fd = -1;
  if (!open_terminal(tty_path, in_fd, out_fd, err)) return nullptr;
  std::unique_ptr<TerminalLink> link = TerminalLink::take(in_fd, out_fd, err);
  if (!link) {
    close(in_fd);
    close(out_fd);
    return nullptr;
  }
  use_utf8_characters();
  // Installed first, the screen library leaves SIGWINCH to us (it could not size the
  // terminal through the pipe anyway).
  make_resize_pipe();
  struct sigaction sa = {};
  sa.sa_handler = on_resize;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGWINCH, &sa, nullptr);
  SCREEN* screen = new_screen(*link);
  if (screen == nullptr) {
    const char* term = std::getenv("TERM");
    err = std::string("cannot use terminal type \"") + (term != nullptr ? term : "") + "\"";
    return nullptr;
  }
  set_term(screen);
  link->make_raw();
  configure_terminal();
  return std::make_unique<TerminalBackend>(screen, std::move(link), options);
}

}  // namespace console
