// Facts about the game's texts that zorv, the sysop's tools and the data tools share: the
// colour codes, the knight mark, the visible width of a coloured text, the size of the
// king's ball text and the names of the places a player can be.
#pragma once

#include <cstddef>
#include <string_view>

// A colour code in a game text is '~' followed by one of these characters. It takes no
// screen width; on the caller's screen it sets `colour`, in a file written with ANSI it
// becomes the escape character followed by `sequence`.
struct ColourCode {
  char code;
  int colour;            // PC colour 0-15 on the caller's screen
  const char* sequence;  // in files, after the escape character
};

// On the terminal ~7 is white, while in files it stays light grey.
inline constexpr ColourCode kColourCodes[] = {
    {'!', 14, "[1;33m"}, {'%', 11, "[1;36m"}, {'&', 10, "[1;32m"}, {'*', 13, "[1;35m"},
    {'1', 1, "[0;34m"},  {'2', 2, "[0;32m"},  {'3', 3, "[0;36m"},  {'4', 4, "[0;31m"},
    {'5', 5, "[0;35m"},  {'6', 6, "[0;33m"},  {'7', 15, "[0;37m"}, {'8', 8, "[1;30m"},
    {'9', 9, "[1;34m"},  {'=', 15, "[1;37m"}, {'^', 12, "[1;31m"},
};

// The colour code of `code`, or null when '~' followed by it is not one.
constexpr const ColourCode* find_colour_code(char code) {
  for (const ColourCode& c : kColourCodes)
    if (c.code == code) return &c;
  return nullptr;
}

// The byte that stands for the newest knight's name in a game text (code page 437's Ä).
inline constexpr char kKnightMark = '\x8E';

// The characters of `text` that take screen width: a '~' and the character after it
// (any character, code or not) take none.
constexpr size_t visible_width(std::string_view text) {
  size_t width = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '~') {
      ++i;
      continue;
    }
    ++width;
  }
  return width;
}

// The titles of a player knighted 0 to 8 times: a page, then knight and prince in four
// colours each; from the ninth knighthood on he is king.
inline constexpr const char* kKnighthoodTitles[] = {"~=Page",   "~2Knight", "~4Knight",
                                                    "~1Knight", "~!Knight", "~2Prince",
                                                    "~4Prince", "~1Prince", "~!Prince"};

// The title of a player knighted `knighthoods` times (none counts as none).
constexpr const char* title_after_knighthoods(int knighthoods) {
  if (knighthoods <= 0) return kKnighthoodTitles[0];
  return knighthoods < 9 ? kKnighthoodTitles[knighthoods] : "~!King";
}

// The king's ball text is read into a buffer of this many bytes, a terminating zero
// included: the text holds one byte less.
inline constexpr size_t kBallBufferSize = 4500;

// The places of user_base.place_in: 0 the village, 1 to 5 the modern cities.
inline constexpr const char* kPlaceNames[6] = {"Village", "New York",  "Detroit",
                                               "Chicago", "Nashville", "Hollywood"};
