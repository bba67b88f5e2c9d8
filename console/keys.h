// Local key codes and the decoding of terminal input into them.
//
// A key is its character 1-255 (code page 437), or 256 + the PC keyboard's scan code for a
// key without a character. A terminal reports the latter as ncurses key numbers, or as
// escape sequences that ncurses did not recognise; the Alt key as ESC before the key.
#pragma once

#include <vector>

namespace console {

// Scan codes of the keys without a character: conio's getch reports them after a 0 byte
// (the sysop tools), and a key code is kScan + the scan code (below).
namespace scan {
constexpr int Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77, End = 79, Down = 80, PgDn = 81;
constexpr int Ins = 82, Del = 83;
}  // namespace scan

// Key codes of keys without a character (256 + scan code).
namespace key {
constexpr int kScan = 256;
constexpr int F1 = kScan + 59;  // F1-F10 are consecutive: F6 320, F7 321, F9 323, F10 324
constexpr int F10 = kScan + 68;
constexpr int F11 = kScan + 133;
constexpr int F12 = kScan + 134;
constexpr int ShiftTab = kScan + 15;
constexpr int Home = kScan + scan::Home;
constexpr int Up = kScan + scan::Up;
constexpr int PgUp = kScan + scan::PgUp;
constexpr int Left = kScan + scan::Left;
constexpr int Right = kScan + scan::Right;
constexpr int End = kScan + scan::End;
constexpr int Down = kScan + scan::Down;
constexpr int PgDn = kScan + scan::PgDn;
constexpr int Ins = kScan + scan::Ins;
constexpr int Del = kScan + scan::Del;
constexpr int Backspace = 8;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Delete = 127;  // what today's terminals send for the backspace key
}  // namespace key

// True for the keys that erase the character typed last: backspace, and DEL, which
// today's terminals send for it.
constexpr bool is_backspace(int key) { return key == key::Backspace || key == key::Delete; }

// True for a key that may stand in a typed text: 32 to 126 and 128 to 255 (code page
// 437's letters, signs and art). Control characters, ESC, DEL and the keys without a
// character (256 and above) are not: they would reach other callers' screens raw.
constexpr bool is_printable(int key) { return key >= 32 && key <= 255 && key != key::Delete; }

// Alt + `letter` (either case): 256 + the letter's scan code (Alt+D 288); -1 for a non-letter.
int alt_key(int letter);

// One unit of terminal input as ncurses' get_wch delivers it.
struct TermInput {
  bool function_key;  // true: `value` is an ncurses KEY_ number; false: a Unicode character
  int value;
};

// Turns a burst of terminal input (everything that was waiting) into key codes. Escape
// sequences and ESC + letter must lie within the burst; a lone ESC at its end is ESC.
// Input with no key of its own (an unknown sequence, a character outside code page 437,
// a resize) gives nothing.
std::vector<int> decode_keys(const std::vector<TermInput>& input);

}  // namespace console
