#include "game/hills/story_set.h"

#include "door/door.h"
#include "game/core/fail.h"
#include "game/core/game_files.h"
#include "game/core/record_store.h"
#include "game/core/state.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace {

std::string extension_of(const std::string& pre) { return pre == "item_" ? ".dat" : ".txt"; }

std::string member_name(const std::string& pre, int won) {
  return pre + (won < 10 ? "0" : "") + std::to_string(won) + extension_of(pre);
}

[[noreturn]] void cannot_load(const std::string& text) { fatal_local(text); }

}  // namespace

int find_file(std::string& filename, int won, const std::string& pre) {
  const int count =
      static_cast<int>(match_install_files(game_dir(), pre + "??" + extension_of(pre)).size());
  if (count == 0) return 1;
  if (won > count) {
    const int r = won % count;
    won = r == 0 ? count : r;
  }
  filename = game_path(member_name(pre, won));
  return 0;
}

int open_game() {
  const int won = cur().games_won + 1;
  std::string path;
  if (find_file(path, won, "item_") != 0)
    cannot_load("cant open a story set: there is no item_??.dat file in the game directory " +
                (game_dir().empty() ? std::string("(the current directory)") : game_dir()) + "\n");
  std::string prefix, name, bytes;
  split_path(path, prefix, name);
  if (!read_whole_file(find_install_file(prefix, name), bytes)) cannot_load("cant open " + path);
  g.item_size = whole_records(static_cast<long>(bytes.size()), gameitem::kSize);
  if (!g.ems) g.game.assign(static_cast<size_t>(g.item_size) + 1, zero_record<gameitem>());
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (long k = 0; k < g.item_size; ++k)
    store_story_bytes(static_cast<int>(k), data + k * gameitem::kSize);
  return 0;
}
