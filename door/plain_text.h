// What a caller in the accessible mode (ACCESSIBLE=YES) receives: the door's text without
// what a screen reader would speak as noise. ANSI sequences (colour, cursor movement,
// screen clears) and the CP437 box-drawing and block characters (0xB0-0xDF) are taken
// out; every other byte goes as it is. A sequence may be split between two writes, so
// the filter keeps where it is in one.
#pragma once

#include <cstddef>
#include <string>

struct PlainFilter {
  // 0: in text; 1: after ESC; 2: inside ESC [ ... up to its final byte.
  int state = 0;
  bool operator==(const PlainFilter&) const = default;

  // Appends to `out` what of the `n` bytes a reader should get.
  void pass(const char* s, size_t n, std::string& out);
};

// True for a CP437 box-drawing or block character.
inline bool is_box_or_block(unsigned char c) { return c >= 0xB0 && c <= 0xDF; }
