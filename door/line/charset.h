// The caller's character set: code page 437, in which every screen and text of the game
// is written, or UTF-8 for the terminals of today (a telnet or ssh client in a UTF-8
// locale), which show CP437's box and block bytes as garbage.
//
// The door configuration setting CHARSET=CP437|UTF8|AUTO chooses it (td.charset); AUTO
// asks the caller's terminal once ANSI detection has found one. For a UTF-8 caller the
// caller's connection is wrapped in a Utf8Connection, below the door's output and input
// and above the connection itself: the concrete connections (standard I/O, telnet with
// its IAC escaping, serial) see UTF-8 bytes and need no change, and the local screen,
// drawn from the door's own CP437 bytes, stays as it is.
#pragma once

#include <functional>
#include <string>

#include "door/line/connection.h"

// A connection that shows CP437 to a UTF-8 terminal. Each byte 0x80-0xFF written goes
// out as the UTF-8 form of its CP437 character (console/screen.h's table, the one the
// local screen uses), and so does each picture glyph below 0x20 (the screens' sun 0x0F,
// the arrows and card suits; NUL as the blank the local screen draws). Printable ASCII and
// the controls the door uses (BEL, BS, TAB, LF, FF, CR, ESC and with it every ANSI
// sequence, DEL) go out untouched. A character
// the caller types in UTF-8 comes back as its CP437 byte 0x80-0xFF, or "?" when CP437 has
// no such character (nor a broken sequence), so aliases, mail and talk lines stay CP437 on
// disk. A multi-byte character never becomes a control code or plain ASCII.
class Utf8Connection : public Connection {
 public:
  // `inner` is the caller's connection; it is not owned and must outlive this one.
  explicit Utf8Connection(Connection& inner) : inner_(inner) {}
  void write(const char* data, size_t n) override;
  void flush() override { inner_.flush(); }
  bool carrier() override { return inner_.carrier(); }
  bool char_waiting() override;
  int get_char() override;
  int input_fd() const override { return inner_.input_fd(); }
  int output_fd() const override { return inner_.output_fd(); }
  int carrier_watch_ms() const override { return inner_.carrier_watch_ms(); }
  // The line below is the one that waits for room.
  void set_work_while_full(std::function<void()> work) override {
    inner_.set_work_while_full(std::move(work));
  }
  void close() override { inner_.close(); }

 private:
  // Decodes what the caller has sent until a whole character is ready.
  void take_input();
  void take_byte(unsigned char b);

  Connection& inner_;
  std::string out_;    // one write, translated
  std::string ready_;  // typed characters decoded to CP437, not yet read
  char32_t code_ = 0;  // the character being decoded
  int missing_ = 0;    // its continuation bytes still to come
};

// The UTF-8 bytes of `text` written in CP437 (what a Utf8Connection sends).
std::string cp437_to_utf8(const std::string& text);

// The probe for AUTO: a cursor-position request, a two-byte UTF-8 character (U+00E2),
// another request; a UTF-8 terminal moves its cursor 1 column, a CP437 one 2. The
// character is erased after. 1 for a UTF-8 terminal; 0 for a CP437 one, for no answer
// within a second and the probe's time on the wire (the second ANSI detection already
// waits after its answer), and at once in local mode. Loss of carrier ends the program
// with exit code 0, as in ANSI detection.
int TDDetectUTF8();

// Called once after ANSI detection with its result: applies the CHARSET setting, for
// AUTO with the probe when the caller has an ANSI terminal, and puts a Utf8Connection
// over the caller's connection for a UTF-8 caller. Returns 1 for UTF-8, 0 for CP437.
int TDSelectCharset(int ansi);
