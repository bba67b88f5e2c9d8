/*
 * Prints the ranked player list page by page. When several nodes play at once the player file is
 * read again first, so that the count in the header and the ranking both come from the same fresh
 * data.
 */
#include "game/village/list_screen.h"

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/player_list.h"
#include "game/core/state.h"
#include "game/world/world.h"
#include "records/field.h"

namespace {

constexpr int kRowsPerPage = 16;

void header() {
  TDClrScr();
  set_colour(kWhite);
  if (g.ansi) TDGotoXY(1, 1);
  TDPrintf("                 There are currently %d  users playing this game", g.user_cnt);
  set_colour(kLightGreen);
  TDPrintf("\n Player            \t     Experience   Level   Status     Role       Gender ");
  set_colour(kYellow);
  TDPrintf("\n%s\n", kListRule);
}

void screen_row(const list_row& row) {
  putscol(" ", 1, 0);
  for (const list_field& field : list_fields(row)) putscol(field.text, 0, field.width);
}

}  // namespace

int data_read() {
  // The list as the file holds it now, with what other nodes' callers did.
  if (several_at_once() && refresh_players()) int_list();
  sort_list();
  header();
  int shown = 0;
  // Bounded by both the player count and the list's own size, so a shorter list is not read past
  // its end.
  for (int i = 0; i < g.user_cnt && i < static_cast<int>(g.list.size()); ++i) {
    screen_row(g.list[static_cast<size_t>(i)]);
    // A full last page pauses too: 16 players give one "<more>" and then the closing prompt.
    if (++shown == kRowsPerPage) {
      putscol("~&<more>", 2, 0);
      shown = 0;
      TDGetch();
      TDPutch('\r');
    }
  }
  putscol("~&Press any key to continue", 2, 0);
  TDGetch();
  return 0;
}
