#include "game/daily/statistics.h"

#include <algorithm>
#include <cstdio>

#include "door/door.h"
#include "game/core/fail.h"
#include "game/core/game_files.h"
#include "game/core/state.h"
#include "records/install_files.h"
#include "records/record_file.h"

std::string stats_path() { return find_install_file(game_dir(), "dstats.dat"); }

int int_game_stats() {
  g.ds.yesterday_date = static_cast<int16_t>(g.now_date);
  g.ds.users_on_today = 0;
  return 0;
}

int read_game_stats() {
  std::string bytes;
  // Only a missing file starts the statistics afresh: an unreadable one ends the start-up
  // (and is never written back), so the days played and the daily log are not lost.
  if (!read_game_file(stats_path(), bytes, "cannot open file\n")) {
    write_game_stats();
    g.ds_loaded = true;
    return 0;
  }
  decode_stats(bytes, g.ds);
  g.ds_loaded = true;
  return 0;
}

void decode_stats(const std::string& bytes, date_stats& ds) {
  // Like a read of the record from a short file: what is there replaces the defaults.
  std::string record(date_stats::kSize, '\0');
  encode(ds, reinterpret_cast<uint8_t*>(record.data()));
  std::copy_n(bytes.begin(), std::min(bytes.size(), record.size()), record.begin());
  decode(reinterpret_cast<const uint8_t*>(record.data()), ds);
}

int write_game_stats() {
  const std::string path = stats_path();
  std::string err;
  if (!write_records(path, &g.ds, 1, &err)) fatal_write_error("\nCan't open " + path, err);
  return 0;
}
