/*
 * Shows the opening screen and sends each key typed there to its part of the game. open_menu hands
 * run_menu a drawing function and a table of keys; after an action returns, the screen is drawn
 * again.
 */
#include "game/core/opening_menu.h"

#include "door/door.h"
#include "game/board/mail.h"
#include "game/core/colour_text.h"
#include "game/core/menu.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/village/list_screen.h"
#include "game/village/status_screen.h"
#include "game/village/village.h"

namespace {

void show_instructions() {
  TDSetColor(14, 0);
  TDClrScr();
  TDDisplayFile(find_screen("zorvint.txt").c_str());
}

// The rows in open_menu carry no line, so the Q choice and the prompt are written here by hand; a
// key changed in the table must be changed here too.
void show_opening_menu() {
  TDClrScr();
  putscol(g.all_date, 1, 16);
  putscol(g.now_time, 0, 0);
  Display_ans(find_screen(screen_file("zrvintro")));
  putscol("       ~&(~!Q~&)~2uit to the ", 0, 0);
  TDPrintf("%s", td.TDBBSName.c_str());
  putscol("~&Enter ~2selection ? >", 2, 0);
}

}  // namespace

void open_menu() {
  // No row leaves: the opening menu ends only with the program.
  run_menu(show_opening_menu, {
                                  {'I', show_instructions},
                                  {'L', [] { data_read(); }},
                                  {'P', playgame},
                                  {'Q', [] { end_program(0); }},
                                  {'R', [] { read_message(); }},
                                  {'S', [] { write_mes(); }},
                                  {'V', [] { view_stats(); }},
                              });
  end_program(0);
}
