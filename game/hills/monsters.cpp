/*
 * Loads one level's monster file into the shared game state, replacing whatever level was there
 * before.
 */
#include "game/hills/monsters.h"

#include <algorithm>
#include <iterator>

#include "door/door.h"
#include "game/core/game_files.h"
#include "game/core/state.h"
#include "records/install_files.h"
#include "records/record_file.h"

void openmon() {
  const std::string name = level_file_name(g.level_);
  std::string bytes, why;
  const FileRead result = read_file(find_install_file(game_dir(), name), bytes, &why);
  if (result != FileRead::kRead)
    game_file_failed(result, "cannot open " + game_path(name) + "\n", why, 10000);
  std::vector<monster> read = decode_records<monster>(bytes);
  const size_t slots = std::size(g.mon);
  g.mon_cnt = static_cast<int>(std::min(read.size(), slots));
  // Slots past the last record are zeroed: a 5-record level loaded after a 12-record one leaves
  // nothing of it in slots 5 to 11.
  for (size_t i = 0; i < slots; ++i) g.mon[i] = i < read.size() ? read[i] : zero_record<monster>();
}
