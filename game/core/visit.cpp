#include "game/core/visit.h"

#include <cstdio>
#include <cstring>

#include "door/door.h"
#include "game/core/colours.h"
#include "game/core/config_load.h"
#include "game/core/exit_handler.h"
#include "game/core/game_in_use.h"
#include "game/core/opening_menu.h"
#include "game/core/player_list.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/record_store.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/daily/maintenance.h"
#include "game/daily/statistics.h"
#include "game/hills/monsters.h"
#include "game/hills/story_set.h"
#include "records/install_files.h"

namespace {

const char* const kOpeningScreens[5] = {"ZORVOPEN.ANS", "zorv3.ans", "zorv2.ans", "zorv1.ans",
                                        "ZORVOPEN.ANS"};

// The rest of the start-up once the caller's record exists and the exit handler is in
// place: his level, the story set, the statistics, the new-day reset and the daily
// maintenance, the player list and the monsters of his level.
void start_up_visit() {
  g.level_ = cur().level;
  g.user_hp = g.level_ * 30;
  open_game();
  int_game_stats();
  read_game_stats();
  if (cur().date != g.now_date) reset_user();
  zorv_maint();
  ++g.ds.users_on_today;
  int_list();
  openmon();
  g.visit_started = true;
}

}  // namespace

int displayopen() {
  std::string name = "ZORVOPEN.asc";
  if (g.ansi) name = kOpeningScreens[clock_rand() % 5];
  std::string path = find_install_file(game_dir(), name);
  if (td.TDAnsiColor)
    Display_ans(path);
  else
    TDDisplayFile(path.c_str());
  set_colour(kGreen);
  read_the_date();
  return TDGetch();
}

int zorv_main(int argc, char* argv[]) {
  try {
    install_signal_handlers();
    td.TDDoorName = "ZORV 1.50";
    TDInitialize(argc, argv);
    cfg_open();
    take_game_lock();
    g.ansi = td.TDAnsiColor = TDDetectANSI();
    TDSelectCharset(g.ansi);
    what_is_the_time();
    g.user_max = g.conf.max_users;
    g.list.assign(static_cast<size_t>(g.user_max > 0 ? g.user_max : 0), zero_record<list_row>());
    displayopen();
    open_record_stores();
    openfile();
    register_exit_routine(exitpro);
    start_up_visit();
    open_menu();
  } catch (const ProgramEnded& end) {
    release_game_lock();
    std::fflush(stdout);
    return end.code;
  }
}
