#include "cfg/unsaved_changes.h"

#include "cfg/state.h"
#include "records/record_file.h"

namespace cfg {

namespace {

// Record `i` of the player table as it is in memory now.
std::string encoded_player(size_t i) { return encode_records(&state.user[i], 1); }

bool player_changed(size_t i) {
  return state.user_file.compare(i * user_base::kSize, user_base::kSize, encoded_player(i)) != 0;
}

}  // namespace

void note_config_saved() { state.conf_saved = state.conf; }

bool config_unsaved() {
  return encode_records(&state.conf, 1) != encode_records(&state.conf_saved, 1);
}

void note_players_read(const std::string& bytes) { state.user_file = bytes; }

int changed_players() {
  int changed = 0;
  for (size_t i = 0; i < state.user.size(); ++i) changed += player_changed(i);
  return changed;
}

std::string players_to_write() {
  std::string bytes = state.user_file;
  for (size_t i = 0; i < state.user.size(); ++i)
    if (player_changed(i)) bytes.replace(i * user_base::kSize, user_base::kSize, encoded_player(i));
  return bytes;
}

void note_players_saved(const std::string& bytes) { state.user_file = bytes; }

}  // namespace cfg
