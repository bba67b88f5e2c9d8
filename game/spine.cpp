#include "game/spine.h"

#include <cstdio>
#include <cstring>

#include "door/door.h"
#include "game/colour_text.h"
#include "game/config_load.h"
#include "game/player_list.h"
#include "game/players.h"
#include "game/random.h"
#include "game/shared_io.h"
#include "game/state.h"
#include "game/village.h"
#include "records/install_files.h"

namespace {

const char* const kOpeningScreens[5] = {"ZORVOPEN.ANS", "zorv3.ans", "zorv2.ans", "zorv1.ans",
                                        "ZORVOPEN.ANS"};

void show_instructions() {
  TDSetColor(14, 0);
  TDClrScr();
  TDDisplayFile(find_screen("zorvint.txt").c_str());
}

// One key of the opening menu; false when the key has no action here.
void opening_key(int key) {
  switch (key) {
    case 'I': show_instructions(); break;
    case 'P': playgame(); break;
    case 'Q': end_program(0);
    default: break;
  }
}

void start_up_records() {
  cur();  // the caller's record exists from here on
  g.level_ = cur().level;
  g.user_hp = g.level_ * 30;
  if (cur().date != g.now_date) reset_user();
  ++g.ds.users_on_today;
  int_list();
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
  for (;;) {
    TDClrScr();
    putscol(g.all_date, 1, 16);
    putscol(g.now_time, 0, 0);
    Display_ans(find_screen(screen_file("zrvintro")));
    putscol("       ~&(~!Q~&)~2uit to the ", 0, 0);
    TDPrintf("%s", td.TDBBSName.c_str());
    putscol("~&Enter ~2selection ? >", 2, 0);
    opening_key(get_key_upper());
  }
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
  if (!g.void_user) exit_log();
  if (g.ansi) TDClrScr();
  int_list();
  sort_list();
  cur().date = static_cast<int16_t>(g.now_date);
  user_write();
  g.user.clear();
  g.list.clear();
  TDPrintf("\n\n\n\n\n\n                       Returning to %s", td.TDBBSName.c_str());
  TDPrintf("\n\nThis game has been running for %d days", g.ds.days_played);
  TDDelay(3000);
  end_program(0);
}

int zorv_main(int argc, char* argv[]) {
  try {
    install_signal_handlers();
    td.TDDoorName = "ZORV 1.50";
    TDInitialize(argc, argv);
    cfg_open();
    g.ansi = td.TDAnsiColor = TDDetectANSI();
    what_is_the_time();
    g.user_max = g.conf.max_users;
    g.list.assign(static_cast<size_t>(g.user_max > 0 ? g.user_max : 0), zero_record<list_user>());
    displayopen();
    openfile();
    register_exit_routine(exitpro);
    start_up_records();
    open_menu();
  } catch (const ProgramEnded& end) {
    std::fflush(stdout);
    return end.code;
  }
}
