// The mode for screen readers (ACCESSIBLE=YES in the door configuration file): each art
// screen is named by one line (game/core/place_names.h), each menu is a list of its keys
// and labels (game/core/menu.h), and the door sends the caller plain text only
// (door/plain_text.h). The game, its texts and its prompts are otherwise the same.
#pragma once

#include "door/state.h"

inline bool accessible_mode() { return td.accessible; }
