// Messages for the sysop's local console only, never for the caller: what the game
// prints on its standard output under DOS (loaders, expanded memory, saving).
#pragma once

#include <string_view>

// Shows `text` on the local screen when the sysop has one on a terminal, or when standard
// output is the caller's line (the caller on standard input and output); otherwise
// writes it to standard output (the board's log, or a test's capture).
void local_note(std::string_view text);
