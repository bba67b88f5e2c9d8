#include "game/visit/exit_handler.h"

#include "door/door.h"
#include "game/board/bulletins.h"
#include "game/board/mail.h"
#include "game/board/scoreboard.h"
#include "game/core/colour_text.h"
#include "game/core/game_in_use.h"
#include "game/core/player_list.h"
#include "game/core/players.h"
#include "game/core/record_store.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/daily/shared_day.h"
#include "game/daily/statistics.h"
#include "game/world/world.h"
#include "records/field.h"
#include "records/record_file.h"

namespace {

// The exit handler's writes after the player file: both bulletins, the kept notices, the
// purge of the mail shown, the statistics, then the stores are released.
void write_bulletins_and_statistics() {
  g.ansi = 1;
  putscol("Writing ansi player list to file bull.ans", 5, 0);
  write_bulletin(std::string(field_text(g.conf.bull_path_ans)));
  g.ansi = 0;
  putscol("Writing txt player list to file bull.txt", 2, 0);
  TDPrintf("\ndata_list");
  write_bulletin(std::string(field_text(g.conf.bull_path_txt)));
  write_scoreboard();
  retry_kept_notices();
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

// The bulletins and the scoreboard from the player list, written under the lock, so that a
// node with an older list never replaces a newer one while another writes it. The lines
// to the caller come before the lock is taken.
void write_bulletins_under_the_lock() {
  putscol("Writing ansi player list to file bull.ans", 5, 0);
  putscol("Writing txt player list to file bull.txt", 2, 0);
  TDPrintf("\ndata_list");
  const int ansi = g.ansi;
  change_shared_files(game_dir(), "writing the bulletins", [](std::string&) {
    g.ansi = 1;
    write_bulletin(std::string(field_text(g.conf.bull_path_ans)));
    g.ansi = 0;
    write_bulletin(std::string(field_text(g.conf.bull_path_txt)));
    write_scoreboard();
    return true;
  });
  g.ansi = ansi;
}

// The exit while several callers play at once: the caller's record saved (merged with what
// other nodes put in his bank), his exit line, then the bulletins from the player file as
// it is now. The node's slot is let go when the program ends.
void exit_beside_other_nodes() {
  cur().date = static_cast<int16_t>(g.now_date);
  const bool saved = save_own_record();
  // The table as it is now: the bulletins show it, and the caller's row of the daily log
  // is his index in it (a roll-over on another node may have moved him).
  refresh_players();
  what_is_the_time();
  // Only a visit whose arrival was counted gets an exit line (an end before that, such as
  // a missing story set, leaves the statistics alone).
  if (g.ds_loaded) leave_today();
  if (g.ansi) TDClrScr();
  if (!saved) TDPrintf("\n\nZorv is busy: what you did since your last menu could not be saved.");
  int_list();
  sort_list();
  write_bulletins_under_the_lock();
  g.ansi = 0;
  retry_kept_notices();
  if (g.readmessage) {
    TDPrintf("\nKill_message");
    kill_message();
  }
  release_record_stores();
}

}  // namespace

int exit_log() {
  what_is_the_time();
  add_exit_line(g.ds);
  return 0;
}

void add_exit_line(date_stats& ds) {
  if (g.cur_user < 0 || g.cur_user >= date_stats::kLogRows) return;
  char* row = ds.user_log[g.cur_user];
  std::string line(field_text(row, date_stats::kLogWidth));
  line += " exit at " + g.now_time + " ";
  // A row holds 79 characters: a long coloured alias shortens the exit text, never more.
  copy_field(row, date_stats::kLogWidth, line);
}

void exitpro() {
  // A start-up that could not read one of its files leaves every file as it was.
  if (g.leave_files) {
    release_record_stores();
    release_game_lock();
    end_program(1);
  }
  if (several_at_once()) {
    exit_beside_other_nodes();
  } else {
    if (!g.void_user) exit_log();
    if (g.ansi) TDClrScr();
    int_list();
    sort_list();
    cur().date = static_cast<int16_t>(g.now_date);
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
