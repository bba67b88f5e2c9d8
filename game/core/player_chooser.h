// The player chooser that mail, the bank transfers and the player directory share: every
// player by number, three to a line, then a number and a y/n confirmation.
#pragma once

// Lists the players (read afresh from the file while several callers play at once), shows `prompt`
// and reads a number. A number that names no player is refused ("Not a valid user number" and a
// key) before any record is read. Then the chosen alias and `confirm` until Y or N. Returns the
// chosen index, or -1 when nothing was chosen (the caller then ends without doing anything). The
// index holds only until the table is read again: a caller that waits for keys after it keeps the
// player's name.
int choose_player(const char* prompt, const char* confirm);

// The numbered list of every player, three to a line ("  (%-2d)" and the alias in 20
// columns).
void list_players();
