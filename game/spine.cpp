#include "game/spine.h"

#include <cstdio>
#include <cstring>

#include "door/door.h"
#include "game/bulletins.h"
#include "game/colour_text.h"
#include "game/config_load.h"
#include "game/game_in_use.h"
#include "game/list_screen.h"
#include "game/mail.h"
#include "game/maintenance.h"
#include "game/menu.h"
#include "game/monsters.h"
#include "game/player_list.h"
#include "game/players.h"
#include "game/random.h"
#include "game/record_store.h"
#include "game/scoreboard.h"
#include "game/shared_io.h"
#include "game/state.h"
#include "game/statistics.h"
#include "game/status_screen.h"
#include "game/story_set.h"
#include "game/village.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace {

const char* const kOpeningScreens[5] = {"ZORVOPEN.ANS", "zorv3.ans", "zorv2.ans", "zorv1.ans",
                                        "ZORVOPEN.ANS"};

void show_instructions() {
  TDSetColor(14, 0);
  TDClrScr();
  TDDisplayFile(find_screen("zorvint.txt").c_str());
}

void show_opening_menu() {
  TDClrScr();
  putscol(g.all_date, 1, 16);
  putscol(g.now_time, 0, 0);
  Display_ans(find_screen(screen_file("zrvintro")));
  putscol("       ~&(~!Q~&)~2uit to the ", 0, 0);
  TDPrintf("%s", td.TDBBSName.c_str());
  putscol("~&Enter ~2selection ? >", 2, 0);
}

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

// The exit handler's writes after the player file: both bulletins, the purge of the mail
// shown, the statistics, then the stores are released.
void write_bulletins_and_statistics() {
  g.ansi = 1;
  putscol("Writing ansi player list to file bull.ans", 5, 0);
  write_bulletin(std::string(field_text(g.conf.bull_path_ans)));
  g.ansi = 0;
  putscol("Writing txt player list to file bull.txt", 2, 0);
  TDPrintf("\ndata_list");
  write_bulletin(std::string(field_text(g.conf.bull_path_txt)));
  write_scoreboard();
  // A purge that fails is reported and leaves the mail as it was; the exit goes on, so
  // the statistics are still written.
  if (g.readmessage) {
    TDPrintf("\nKill_message");
    kill_message();
  }
  // The statistics go back only once they have been read: an end before that (a missing
  // story set) must not overwrite the file with empty ones.
  if (g.ds_loaded) {
    TDPrintf("\nwrite_game_stats");
    write_game_stats();
  }
  release_record_stores();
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
  TDSetColor(2, 0);
  read_the_date();
  return TDGetch();
}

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

int exit_log() {
  what_is_the_time();
  if (g.cur_user < 0 || g.cur_user >= date_stats::kLogRows) return 0;
  char* row = g.ds.user_log[g.cur_user];
  std::string line(field_text(row, date_stats::kLogWidth));
  line += " exit at " + g.now_time + " ";
  // A row holds 79 characters: a long coloured alias shortens the exit text, never more.
  copy_field(row, date_stats::kLogWidth, line);
  return 0;
}

void exitpro() {
  // A start-up that could not read one of its files leaves every file as it was.
  if (g.leave_files) {
    release_record_stores();
    release_game_lock();
    end_program(1);
  }
  if (!g.void_user) exit_log();
  if (g.ansi) TDClrScr();
  int_list();
  sort_list();
  cur().date = static_cast<int16_t>(g.now_date);
  {
    // The four rewrites share one flush of the game directory.
    DirectorySyncBatch one_directory_flush;
    user_write();
    write_bulletins_and_statistics();
  }
  TDPrintf("\n\n\n\n\n\n                       Returning to %s", td.TDBBSName.c_str());
  TDPrintf("\n\nThis game has been running for %d days", g.ds.days_played);
  // The pause lets the caller read these lines; after a hang-up nobody reads them.
  bool someone_reads = remote_mode() ? TDCommIsCarrier() != 0 : !hangup_signalled;
  if (someone_reads) TDDelay(3000);
  release_game_lock();
  end_program(0);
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
