// Chat between the sysop and the caller: a line chat for a caller without ANSI, and for
// one with ANSI a split screen, the sysop writing above the "[ Chat Mode ]" line in white
// and the caller below it in light cyan.
//
// Chat looks for a key on each pass and reads one only when it is already waiting, so the
// key wait's idle and time limits never run here; a pass that finds nothing gives the
// idle time away. Only the sysop's ESC ends chat; a hang-up ends the program.
#include "door/local/chat.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "console/keys.h"
#include "console/ui.h"
#include "door/exit.h"
#include "door/line/comm.h"
#include "door/local/mirror.h"
#include "door/local/statusline.h"
#include "door/local/sysop_keys.h"
#include "door/output.h"
#include "door/slice.h"
#include "door/state.h"

namespace {

constexpr int kNone = -1;
constexpr int kFormFeed = 12;
using console::key::Enter;
using console::key::Esc;
constexpr int kSysopColor = 15;
constexpr int kCallerColor = 11;
constexpr int kLastRow = 23;
constexpr int kLastRowColumns = 78;  // so that neither screen scrolls when it is resent

// The screen, cursor and colours as chat found them; chat gives them back at the end.
struct ChatStart {
  std::vector<uint8_t> chatbuffer = std::vector<uint8_t>(25 * 80 * 2);
  int col = 1, row = 1, fore = 7, back = 0;

  uint8_t ch(int r, int c) const { return chatbuffer[((r - 1) * 80 + (c - 1)) * 2]; }
  uint8_t attr(int r, int c) const { return chatbuffer[((r - 1) * 80 + (c - 1)) * 2 + 1]; }
};

ChatStart note_start() {
  ChatStart start;
  start.col = UICursorColumn();
  start.row = UICursorRow();
  start.fore = TDGetForeground();
  start.back = TDGetBackground();
  UISave(1, 1, 25, 80, start.chatbuffer.data());
  return start;
}

void end_if_caller_gone() {
  if (hangup_signalled || (remote_mode() && !TDCommIsCarrier())) end_program(0);
}

// The waiting local key, or kNone. The sysop's function keys work as in the key wait; a
// handled one gives 0. SysopKey is called directly rather than through TDGetch: after a
// handled key TDGetch would wait for the next one, and a key of the caller's arriving
// then would be taken for the sysop's (his ESC would end chat).
int local_key() {
  if (!UIKeyPressed()) return kNone;
  UpdateStatusLine();
  return SysopKey();
}

// The waiting received character, or kNone.
int caller_key() {
  if (!remote_mode() || !TDCommKeyPressed()) return kNone;
  UpdateStatusLine();
  return TDCommGetch();
}

// Characters of columns 1-79 of a local row into `line` (80 bytes), NUL-terminated.
void copy_row(int row, char* line) {
  for (int col = 1; col <= 79; ++col) line[col - 1] = static_cast<char>(ui.screen.at(row, col).ch);
  line[79] = 0;
}

// Sends rows 1-23 of the saved screen again, each character after the sequence for its
// attribute when that differs from the one before (the first compared with 0). Each row
// starts with a cursor position of its own rather than following from the one before: a
// caller's terminal that does not wrap at column 80, or draws one cell narrower or wider,
// would otherwise move every row after it.
void resend_in_colour(const ChatStart& start) {
  int last_attr = 0;
  for (int row = 1; row <= kLastRow; ++row) {
    TDGotoXY(1, row);
    const int cols = row == kLastRow ? kLastRowColumns : 80;
    for (int col = 1; col <= cols; ++col) {
      if (start.attr(row, col) != last_attr) {
        last_attr = start.attr(row, col);
        char seq[16];
        TDPuts(ibmtoansi(last_attr, seq));
      }
      TDPutch(start.ch(row, col));
    }
  }
}

// The column of the last cell of a saved row that is not blank; 0 for a blank row.
int last_filled(const ChatStart& start, int row) {
  int col = 80;
  while (col > 0 && start.ch(row, col) == ' ') --col;
  return col;
}

// Sends the characters of the saved screen up to and including the cell under the saved
// cursor, then steps back onto that cell. A plain-text terminal cannot be told where a
// row starts, so each row before the cursor's ends with a line end after its last
// character that is not blank, whatever the terminal's width. A full row has no line end:
// the local screen and an 80-column terminal have moved on already; the row after it then
// sends at least one cell, so that a terminal holding its cursor at column 80 moves on too.
void resend_to_cursor(const ChatStart& start) {
  const int last_row = start.row < kLastRow ? start.row : kLastRow;
  bool after_full_row = false;
  for (int row = 1; row <= last_row; ++row) {
    int cols = row == last_row ? start.col : last_filled(start, row);
    if (after_full_row && cols < 1) cols = 1;
    if (row == kLastRow && cols > kLastRowColumns) cols = kLastRowColumns;
    for (int col = 1; col <= cols; ++col) TDPutch(start.ch(row, col));
    after_full_row = cols == 80;
    if (row < last_row && !after_full_row) TDPutch('\n');
  }
  TDPuts("\b \b");
}

// ---- Line chat -------------------------------------------------------------------------

// Writes one key of either side; true for the sysop's ESC, which ends chat.
bool line_chat_key(int key, bool from_sysop) {
  if (from_sysop && (key == 0 || key > 255)) return false;  // handled, or no character
  if (console::is_backspace(key))
    TDPuts("\b \b");
  else if (key == Enter)
    TDPrintf("\n\n");
  else if (key == Esc && from_sysop)
    return true;
  else if (key == ' ')
    TDPutch(' ');
  else
    ChatWrap(key);
  return false;
}

void line_chat(const ChatStart& start) {
  TDPrintf("\nChat mode entered..........\n");
  for (;;) {
    end_if_caller_gone();
    const int local = local_key();
    if (local != kNone && line_chat_key(local, true)) break;
    const int remote = caller_key();
    if (remote != kNone) line_chat_key(remote, false);
    if (local == kNone && remote == kNone) timeslice();
  }
  td.chat = 0;
  TDPrintf("\nChat mode ended..........\n");
  TDDelay(1000);
  TDClrScr();
  resend_to_cursor(start);
}

// ---- Split-screen chat -----------------------------------------------------------------

// One side's half of the split screen: ten rows from `first_row`, its own cursor.
struct Half {
  int color;
  int first_row;
  int row;
  int col;
};

struct SplitScreen {
  Half sysop{kSysopColor, 1, 1, 1};
  Half caller{kCallerColor, 12, 12, 1};
  const Half* writer = nullptr;  // the side whose colour and cursor are set
};

void draw_split_screen() {
  // A form feed clears nothing on today's terminals (they take it for a line feed);
  // the clear of TDClrScr does on every ANSI terminal.
  TDClrScr();
  TDGotoXY(1, 11);
  TDSetColor(14, 0);
  for (int i = 0; i < 80; ++i) TDPutch(205);
  TDGotoXY(33, 11);
  TDPutch('[');
  TDSetColor(10, 0);
  TDPuts(" Chat Mode ");
  TDSetColor(14, 0);
  TDPutch(']');
  TDGotoXY(1, 1);
  TDSetColor(kSysopColor, 0);
}

void take_turn(SplitScreen& screen, const Half& half) {
  if (screen.writer == &half) return;
  screen.writer = &half;
  TDSetColor(half.color, 0);
  TDGotoXY(half.col, half.row);
}

void new_line(Half& half) {
  ++half.row;
  half.col = 1;
  if (half.row == half.first_row + 10) {
    ChatScroll(half.color);
    half.row = half.first_row + 4;
  }
  TDGotoXY(half.col, half.row);
}

// The key that would land in column 80 takes the word being typed to the next line.
void word_wrap(Half& half, int key) {
  char line[80];
  char word[81];
  copy_row(half.row, line);
  ChatWordWrap(line, word, key);
  new_line(half);
  TDPuts(word);
  half.col = static_cast<int>(std::strlen(word)) + 1;
}

void split_chat_key(Half& half, int key) {
  if (key == Enter || (key == ' ' && half.col == 79)) {
    new_line(half);
  } else if (console::is_backspace(key)) {
    if (half.col > 1) {
      TDPuts("\b \b");
      --half.col;
    }
  } else if (half.col == 80) {
    word_wrap(half, key);
  } else {
    TDPutch(key);
    ++half.col;
  }
}

// Handles the key of the side that has one; false when the sysop's ESC ends chat.
bool split_chat_pass(SplitScreen& screen) {
  if (const int key = local_key(); key != kNone) {
    if (key == 0 || key == kFormFeed || key > 255) return true;
    take_turn(screen, screen.sysop);
    if (key == Esc) return false;
    split_chat_key(screen.sysop, key);
  } else if (const int received = caller_key(); received != kNone) {
    if (received == kFormFeed) return true;
    take_turn(screen, screen.caller);
    split_chat_key(screen.caller, received);
  } else {
    timeslice();
  }
  return true;
}

void split_chat(const ChatStart& start) {
  draw_split_screen();
  SplitScreen screen;
  do end_if_caller_gone();
  while (split_chat_pass(screen));
  td.chat = 0;
  TDSetColor(start.fore, start.back);
  TDClrScr();
  resend_in_colour(start);
  TDSetColor(start.fore, start.back);
  TDPuts(" \b");
  TDGotoXY(start.col, start.row);
}

}  // namespace

void ChatMode() {
  td.chat = 1;
  const ChatStart start = note_start();
  if (td.TDAnsiColor)
    split_chat(start);
  else
    line_chat(start);
}

void ChatWrap(int c) {
  if (UICursorColumn() == 80) {
    char line[80];
    copy_row(UICursorRow(), line);
    int space = 79;
    while (space >= 2 && line[space - 1] != ' ') --space;
    if (space >= 2) {
      for (int col = space + 1; col <= 79; ++col) TDPuts("\b \b");
      TDPrintf(" \n");
      for (int col = space + 1; col <= 79; ++col)
        TDPutch(static_cast<unsigned char>(line[col - 1]));
    }
  }
  TDPutch(c);
}

void ChatScroll(int color) {
  const int first_row = color == kSysopColor ? 1 : 12;
  uint8_t scrollbuffer[4 * 80 * 2];
  UISave(first_row + 6, 1, first_row + 9, 80, scrollbuffer);
  TDGotoXY(1, first_row);
  for (int i = 0; i < 10; ++i) TDPuts("\x1b[K\n");
  TDGotoXY(1, first_row);
  TDSetColor(color, 0);
  for (int cell = 0; cell < 4 * 80; ++cell) TDPutch(scrollbuffer[cell * 2]);
}

void ChatWordWrap(char* line, char* word, int c) {
  word[0] = 0;
  if (c == ' ') return;
  int space = 79;
  while (space >= 1 && line[space - 1] != ' ') --space;
  if (space < 1) {
    TDPrintf("\n");
    StrChar(word, c);
    return;
  }
  for (int i = 0; i < 80 - space; ++i) TDPuts("\b \b");
  std::strcpy(word, line + space);
  StrChar(word, c);
}
