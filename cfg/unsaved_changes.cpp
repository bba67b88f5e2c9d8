/*
 * Finds unsaved edits by comparing records in their encoded form: the configuration and monsters
 * with `saved`, the players with the bytes in state.user_file. players_to_write builds the new
 * file without touching that reference, which moves on only through the note functions.
 */
#include "cfg/unsaved_changes.h"

#include <algorithm>
#include <iterator>

#include "cfg/state.h"
#include "records/record_file.h"

namespace cfg {

namespace {

struct SavedCopies {
  config conf = zero_record<config>();
  monster mon[12] = {};
};
SavedCopies saved;

// Record `i` of the player table as it is in memory now.
std::string encoded_player(size_t i) { return encode_records(&state.user[i], 1); }

bool player_changed(size_t i) {
  // Player i is the record at i * kSize, so state.user must keep the file's order; an offset past
  // the end makes compare throw.
  return state.user_file.compare(i * user_base::kSize, user_base::kSize, encoded_player(i)) != 0;
}

bool monsters_unsaved() {
  return encode_records(state.mon, std::size(state.mon)) !=
         encode_records(saved.mon, std::size(saved.mon));
}

}  // namespace

void note_config_saved() { saved.conf = state.conf; }

void note_monsters_saved() { std::copy(std::begin(state.mon), std::end(state.mon), saved.mon); }

bool config_unsaved() { return encode_records(&state.conf, 1) != encode_records(&saved.conf, 1); }

void note_players_read(const std::string& bytes) { state.user_file = bytes; }

int changed_players() {
  int changed = 0;
  for (size_t i = 0; i < state.user.size(); ++i) changed += player_changed(i);
  return changed;
}

std::string players_to_write() {
  std::string bytes = state.user_file;
  // Each record gives way to one of equal length, so later offsets stay right.
  for (size_t i = 0; i < state.user.size(); ++i)
    if (player_changed(i)) bytes.replace(i * user_base::kSize, user_base::kSize, encoded_player(i));
  return bytes;
}

void note_players_saved(const std::string& bytes) { state.user_file = bytes; }

bool unsaved_changes() { return config_unsaved() || changed_players() > 0 || monsters_unsaved(); }

// The player bytes are part of `state`, which reset_state has already replaced.
void forget_saved_copies() { saved = SavedCopies{}; }

}  // namespace cfg
