#include "game/hills/story_set.h"

#include <cstdio>

#include "door/door.h"
#include "game/core/fail.h"
#include "game/core/game_files.h"
#include "game/core/record_store.h"
#include "game/core/state.h"
#include "records/field.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace {

std::string extension_of(const std::string& pre) { return pre == "item_" ? ".dat" : ".txt"; }

std::string member_name(const std::string& pre, int won) {
  return pre + (won < 10 ? "0" : "") + std::to_string(won) + extension_of(pre);
}

[[noreturn]] void cannot_load(const std::string& text) { fatal_local(text); }

// A price below zero (or one that is no number) would pay the caller for what he buys, so
// a set holding one is refused as a whole, with the record named for the sysop: a set
// with one item left out would leave a quest that can never be finished, and nobody told.
void check_prices(const std::string& path, const unsigned char* data, long count) {
  for (long k = 0; k < count; ++k) {
    gameitem r;
    decode(data + k * gameitem::kSize, r);
    if (r.amt_item >= 0.0f) continue;
    char price[64];
    std::snprintf(price, sizeof price, "%.2f", static_cast<double>(r.amt_item));
    cannot_load(path + ": record " + std::to_string(k) + " (" +
                std::string(field_text(r.item_their)) + ") has the price " + price +
                "; a price is 0 or more. Mend it with questry.");
  }
}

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
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  check_prices(path, data, g.item_size);
  if (!g.ems) g.game.assign(static_cast<size_t>(g.item_size) + 1, zero_record<gameitem>());
  for (long k = 0; k < g.item_size; ++k)
    store_story_bytes(static_cast<int>(k), data + k * gameitem::kSize);
  return 0;
}
