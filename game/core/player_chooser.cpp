/*
 * Prints the numbered list of players and turns a typed number and a Y or N into an index or -1.
 */
#include "game/core/player_chooser.h"

#include <string>

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/pause.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/world/world.h"
#include "records/field.h"

void list_players() {
  TDPrintf("\n\n");
  for (int i = 0; i < g.user_cnt; ++i) {
    TDPrintf("  (%-2d)", i);
    putscol(alias_of(i), 0, 20);
    if (i % 3 == 2) TDPrintf("\n");
  }
  // Ends a part-filled last row: 7 players leave one over, while 6 have already had their break
  // after number 5.
  if (g.user_cnt % 3 != 0) TDPrintf("\n");
}

int choose_player(const char* prompt, const char* confirm) {
  // Other nodes may have added, removed or changed players since the table was read.
  if (several_at_once()) refresh_players();
  list_players();
  TDPuts(prompt);
  const std::int32_t number = get_long();
  // The check must come before alias_of, which is given the number as an index.
  if (number < 0 || number >= g.user_cnt) {
    TDPrintf("\nNot a valid user number");
    press_any_key(2);
    return -1;
  }
  const int chosen = static_cast<int>(number);
  for (;;) {
    putscol(alias_of(chosen), 1, 0);
    TDPuts(confirm);
    const int key = get_key_upper();
    if (key == 'Y') return chosen;
    if (key == 'N') return -1;
  }
}
