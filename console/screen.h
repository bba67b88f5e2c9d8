// The local 80 x 25 text screen: cells of (code page 437 character, PC attribute).
//
// The screen model holds cells and the cursor and does no I/O; a Backend draws it and
// delivers the local keys. Layers above write cells only through the UI operations
// (ui.h) and the conio-style windows (conio.h).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace console {

constexpr int kRows = 25;
constexpr int kCols = 80;

// An attribute byte: foreground in bits 0-3, background in bits 4-6, blink in bit 7.
struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

struct Screen {
  Cell cells[kRows][kCols];
  int cursor_row = 1;  // 1-based
  int cursor_col = 1;
  bool cursor_visible = true;
  // Cell at 1-based (row, col); callers keep coordinates on the screen.
  Cell& at(int row, int col) { return cells[row - 1][col - 1]; }
  const Cell& at(int row, int col) const { return cells[row - 1][col - 1]; }
  // The characters of one row (1-based), trailing spaces kept: handy in tests.
  std::string row_text(int row) const;
  bool operator==(const Screen&) const = default;
};

// Draws a Screen somewhere and reads the local keyboard.
// Abstract so that tests and board-started runs can use a headless one.
class Backend {
 public:
  virtual ~Backend() = default;
  // Shows the screen as it is now (cells and cursor).
  virtual void present(const Screen& screen) = 0;
  // True when a key is waiting; consumes nothing.
  virtual bool key_waiting() = 0;
  // Returns the next key and consumes it, or -1 when none is waiting. Key codes: the
  // character 1-255, or 256 + PC scan code for keys without one (F6 320, cursor up 328,
  // Alt+D 288, Home 327, PgUp 329, PgDn 337, ...).
  virtual int read_key() = 0;
  // A descriptor that becomes readable when a key may be waiting, for poll; -1 for none.
  virtual int input_fd() const { return -1; }
  // A descriptor that becomes readable when the terminal has changed its size, so that a
  // key wait wakes and the screen is drawn again at once; -1 for none.
  virtual int resize_fd() const { return -1; }
  // The descriptor the screen is drawn on, for a shell run there; -1 for none.
  virtual int output_fd() const { return -1; }
  // Sounds the bell on the local console.
  virtual void bell() {}
  // Gives the terminal back (for a shell) and takes it again.
  virtual void suspend() {}
  virtual void resume() {}
};

// A backend that keeps nothing but a queue of scripted keys. A key may be held back
// until a given time of a clock that the test supplies (for idle and time limits).
class HeadlessBackend : public Backend {
 public:
  struct Key {
    int code;
    int64_t at_ms;  // not available before clock() reaches this; 0 = at once
  };
  void present(const Screen&) override { ++presents; }
  bool key_waiting() override;
  int read_key() override;
  void push_key(int code, int64_t at_ms = 0) { keys.push_back({code, at_ms}); }
  void push_text(const std::string& text);
  void bell() override { ++bells; }

  std::deque<Key> keys;
  std::function<int64_t()> clock;  // milliseconds; unset = every key at once
  int presents = 0;
  int bells = 0;
};

// Code page 437 to Unicode: the glyph each of the 256 characters shows on a PC screen
// (0x00 and 0x20 as spaces, 0x01-0x1F and 0x7F as their picture glyphs).
char32_t cp437_to_unicode(uint8_t c);

// The code page 437 character that shows `u`, or -1 when the code page has none. A blank
// gives 0x20 (not 0x00).
int unicode_to_cp437(char32_t u);

// Appends `u` to `out` in UTF-8 (1 to 4 bytes; CP437's glyphs take at most 3).
void append_utf8(std::string& out, char32_t u);

// What a program asks of the terminal beyond drawing the screen.
struct TerminalOptions {
  // The shell's screen comes back at the end (and after a shell run) also where the
  // terminal type names no alternate screen: the usual one is asked for then, and on a
  // Linux virtual console, which has none, the console's own screen is read at the start
  // and written back (console/vt_screen_save.h). Where that screen cannot be read or
  // written, one line on standard error says so once the terminal is back.
  bool keep_shell_screen = false;
  // Below 80 x 25 the terminal shows the size needed instead of the screen and keys are
  // not taken; the screen comes back as soon as the terminal is large enough.
  bool need_whole_screen = false;
};

// The terminal backend on ncursesw, drawing on the terminal of `tty_path` (for example
// /dev/pts/3), or on the process's own standard input and output when it is empty.
// Returns null with `err` set when there is no usable terminal.
std::unique_ptr<Backend> make_terminal_backend(const std::string& tty_path, std::string& err,
                                               TerminalOptions options = {});

}  // namespace console
