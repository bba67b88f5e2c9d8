// Messages for the sysop's local console only, never for the caller: what the game
// prints on its standard output under DOS (loaders, expanded memory, saving).
#pragma once

#include <string_view>

// Shows `text` on the local screen; when that is not drawn on a terminal, also writes it
// to standard error unless that is the caller's line (door/sysop_notes.h).
void local_note(std::string_view text);
