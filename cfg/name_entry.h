// The text entry of the name fields of players and monsters.
#pragma once

namespace cfg {

// Reads a new text into a name field: `code` 0 the name of player `i`, 1 his alias, 2 the
// description of monster `i`, 3 its weapon. An empty entry keeps the old text.
// Returns true when a new text was typed and stored, false for an empty entry.
bool chang_name(int code, int i);

}  // namespace cfg
