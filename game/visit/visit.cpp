#include "game/visit/visit.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "door/door.h"
#include "door/local/local_console.h"
#include "game/core/accessible.h"
#include "game/core/colours.h"
#include "game/core/config_load.h"
#include "game/core/fail.h"
#include "game/core/game_in_use.h"
#include "game/core/player_list.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/record_repair.h"
#include "game/core/record_store.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/daily/maintenance.h"
#include "game/daily/shared_day.h"
#include "game/daily/statistics.h"
#include "game/hills/combat.h"
#include "game/hills/monsters.h"
#include "game/hills/story_set.h"
#include "game/visit/exit_handler.h"
#include "game/visit/opening_menu.h"
#include "game/world/node_place.h"
#include "game/world/node_start.h"
#include "game/world/world.h"
#include "records/install_files.h"

namespace {

const char* const kOpeningScreens[5] = {"ZORVOPEN.ANS", "zorv3.ans", "zorv2.ans", "zorv1.ans",
                                        "ZORVOPEN.ANS"};

// The rest of the start-up once the caller's record exists and the exit handler is in
// place: the damaged fields of his record mended, his level, the story set, the
// statistics, the new-day reset and the daily maintenance, the player list and the
// monsters of his level.
void start_up_visit() {
  repair_damaged_record(cur());
  g.level_ = cur().level;
  g.user_hp = g.level_ * 30;
  open_game();
  if (several_at_once()) {
    if (cur().date != g.now_date) reset_user();
    arrive_today();
  } else {
    int_game_stats();
    read_game_stats();
    if (cur().date != g.now_date) reset_user();
    zorv_maint();
    ++g.ds.users_on_today;
  }
  int_list();
  openmon();
  g.visit_started = true;
  set_node_place("at the opening menu");
}

}  // namespace

int displayopen() {
  std::string name = "ZORVOPEN.asc";
  if (g.ansi) name = kOpeningScreens[draw_rand() % 5];
  std::string path = find_install_file(game_dir(), name);
  if (td.TDAnsiColor || accessible_mode())
    Display_ans(path);
  else
    TDDisplayFile(path.c_str());
  set_colour(kGreen);
  read_the_date();
  return TDGetch();
}

namespace {

// From the door's start-up to the opening menu; the visit ends by throwing ProgramEnded.
[[noreturn]] void run_visit(int argc, char* argv[]) {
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
  // Runs first, so that a fight left by a hang-up is settled before the player is saved.
  register_exit_routine(run_from_fight_left_by_hang_up);
  start_up_visit();
  open_menu();
}

// What every end does last: the game lock released, the caller's output on its way.
int finish(int code) {
  release_game_lock();
  leave_the_game();
  std::fflush(stdout);
  return code;
}

// A failure that is no orderly end (an exception of the library or of a feature): the
// program ends as an end with exit code 1 does, through the exit routines, so a player
// whose visit had started is saved and the door's routine gives the terminal back. The
// sysop reads why on standard error once the terminal is back. Exit code 1 whatever the
// routines ended with: the visit did fail.
int end_after_failure(const std::string& what) {
  try {
    end_program(1);
  } catch (const ProgramEnded&) {
  }
  close_local_console();  // given back already, unless the failure came before the door's routine
  sysop_error("zorv: ended by an unexpected failure: " + what);
  return finish(1);
}

}  // namespace

int zorv_main(int argc, char* argv[]) {
  try {
    run_visit(argc, argv);
  } catch (const ProgramEnded& end) {
    return finish(end.code);
  } catch (const std::exception& e) {
    return end_after_failure(e.what());
  } catch (...) {
    return end_after_failure("an exception of an unknown kind");
  }
}
