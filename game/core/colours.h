// The colours the game's code sets itself, named by colour: a foreground of the PC
// palette on black. The game's strings set the same ones with colour codes
// (records/game_text.h): ~2 green, ~3 cyan, ~4 red, ~5 magenta, ~& light green,
// ~% light cyan, ~* light magenta, ~! yellow and ~= white.
#pragma once

#include "door/door.h"

struct ScreenColour {
  int fore, back;
};

// Green is the game's plain text colour, the one putscol leaves.
inline constexpr ScreenColour kGreen{2, 0};
inline constexpr ScreenColour kCyan{3, 0};
inline constexpr ScreenColour kRed{4, 0};
inline constexpr ScreenColour kMagenta{5, 0};
inline constexpr ScreenColour kLightGreen{10, 0};
inline constexpr ScreenColour kLightCyan{11, 0};
inline constexpr ScreenColour kLightMagenta{13, 0};
inline constexpr ScreenColour kYellow{14, 0};
inline constexpr ScreenColour kWhite{15, 0};

// Sends the colour to the caller (with ANSI; without, nothing changes).
inline void set_colour(ScreenColour colour) { TDSetColor(colour.fore, colour.back); }
