/*
 * Applies arrivals, exits and the new day to dstats.dat. arrive_today and leave_today work alike:
 * inside change_shared_files they read the file again, change that copy and write it back, so
 * another node's lines are kept. When the day in the file differs from g.now_date, arrive_today
 * hands over to run_new_day, which changes the player file inside the same transaction. g.ds takes
 * the changed copy only after the transaction is done. The caller must already be loaded, as the
 * arrival line comes from cur() and its row from the caller's index.
 */
#include "game/daily/shared_day.h"

#include <cstring>
#include <string>
#include <vector>

#include "door/door.h"
#include "game/core/record_store.h"
#include "game/core/state.h"
#include "game/daily/maintenance.h"
#include "game/daily/statistics.h"
#include "game/visit/exit_handler.h"
#include "game/world/world.h"
#include "records/env.h"
#include "records/field.h"
#include "records/node_slots.h"
#include "records/record_file.h"

namespace {

// dstats.dat as the file holds it now; a missing file gives the statistics of a first
// start (today's day, nobody on).
bool read_stats_fresh(date_stats& ds, std::string& bytes, std::string& why) {
  ds = zero_record<date_stats>();
  // With today as the default, a missing file never looks like a new day, so arrive_today only
  // logs the arrival and creates the file.
  ds.yesterday_date = static_cast<int16_t>(g.now_date);
  const FileRead read = read_file(stats_path(), bytes, &why);
  if (read == FileRead::kMissing) {
    bytes.clear();
    return true;
  }
  // An unreadable file is a failure, not a fresh start: the transaction stops before defaults
  // could be written over it.
  if (read != FileRead::kRead) return false;
  decode_stats(bytes, ds);
  return true;
}

bool write_stats(const date_stats& ds, std::string& why) {
  return write_records(stats_path(), &ds, 1, &why);
}

void log_arrival(date_stats& ds, int row) {
  ++ds.users_on_today;
  // The caller is counted before this check, so one whose index lies beyond the log still adds to
  // users_on_today but gets no line.
  if (row < 0 || row >= date_stats::kLogRows) return;
  copy_field(ds.user_log[row], date_stats::kLogWidth, arrival_line(alias_of(cur())));
}

std::vector<std::string> names_on_now() {
  std::vector<std::string> names;
  for (const NodeNote& note : nodes_on(game_dir()))
    if (!note.name.empty()) names.push_back(note.name);
  return names;
}

// The new day in the transaction: dstats.dat first, the rolled-over player file after it.
bool run_new_day(date_stats& ds, const std::string& old_bytes, PlayerTable& table, int& own,
                 std::string& why) {
  ++ds.days_played;
  ds.yesterday_date = static_cast<int16_t>(g.now_date);
  std::memset(ds.user_log, 0, sizeof ds.user_log);
  // log_arrival below adds one more, so the count stands at 2 after the first caller of the day.
  ds.users_on_today = 1;
  const std::vector<std::string> awake = names_on_now();
  bool stats_written = false;
  const bool done = change_players_held(
      "the new day",
      [&](PlayerTable& t, int mine) {
        roll_over_players(t.players, mine, awake);
        log_arrival(ds, mine);
        // Written from inside the player-file change; returning false on failure gives up the
        // roll-over as well.
        stats_written = write_stats(ds, why);
        return stats_written;
      },
      table, own, why);
  if (done && own >= 0) return true;
  // The players were not rolled over: the day goes back to not done.
  if (stats_written) {
    // An error while putting the old day back goes here, so why keeps the failure that came first.
    std::string ignored;
    if (old_bytes.empty())
      Env::current().remove(stats_path());
    else
      write_file_atomic(stats_path(), old_bytes, &ignored);
  }
  if (why.empty()) why = "the player file could not be rolled over";
  return false;
}

}  // namespace

void arrive_today() {
  date_stats ds = zero_record<date_stats>();
  PlayerTable table;
  int own = -1;
  bool new_day = false;
  const ChangeResult result =
      change_shared_files(game_dir(), "the day's statistics", [&](std::string& why) {
        std::string bytes;
        if (!read_stats_fresh(ds, bytes, why)) return false;
        // Decided on the copy just read under the lock, not on g.ds, which may be older than
        // another node's roll-over.
        if (ds.yesterday_date != g.now_date) {
          new_day = true;
          return run_new_day(ds, bytes, table, own, why);
        }
        log_arrival(ds, g.cur_user);
        return write_stats(ds, why);
      });
  if (result != ChangeResult::done) {
    // The day goes on without this arrival: what the file holds is shown.
    std::string bytes, why;
    // ds may already count an arrival that was never written, so it is filled from the file again
    // before g.ds takes it.
    if (read_stats_fresh(ds, bytes, why)) g.ds = ds;
    g.ds_loaded = true;
    return;
  }
  g.ds = ds;
  g.ds_loaded = true;
  if (new_day) {
    // A roll-over can remove players and shift the caller's index, so the cached table and own
    // index are replaced together.
    load_player_cache(table, own);
    TDPrintf("\nFirst user of the day");
  }
}

void refresh_stats() {
  date_stats ds = zero_record<date_stats>();
  std::string bytes, why;
  // Decoding into a local first leaves g.ds untouched when the read fails.
  if (read_stats_fresh(ds, bytes, why)) g.ds = ds;
}

void leave_today() {
  date_stats ds = zero_record<date_stats>();
  const ChangeResult result =
      change_shared_files(game_dir(), "the exit's statistics", [&](std::string& why) {
        std::string bytes;
        if (!read_stats_fresh(ds, bytes, why)) return false;
        add_exit_line(ds);
        return write_stats(ds, why);
      });
  if (result == ChangeResult::done) g.ds = ds;
}
