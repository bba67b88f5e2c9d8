#include "cfg/unsaved_changes.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "cfg/state.h"
#include "records/record_file.h"

namespace cfg {

namespace {

struct SavedCopies {
  config conf = zero_record<config>();
  std::vector<user_base> user;
  monster mon[12] = {};
};
SavedCopies saved;

// The monster table's bytes without the labels.
std::string unlabelled(const monster (&mon)[12]) {
  monster copy[12];
  std::copy(std::begin(mon), std::end(mon), copy);
  for (monster& m : copy) std::fill(std::begin(m.mname), std::end(m.mname), '\0');
  return encode_records(copy, std::size(copy));
}

}  // namespace

void note_config_saved() { saved.conf = state.conf; }

void note_players_saved() { saved.user = state.user; }

void note_monsters_saved() { std::copy(std::begin(state.mon), std::end(state.mon), saved.mon); }

bool unsaved_changes() {
  return encode_records(&state.conf, 1) != encode_records(&saved.conf, 1) ||
         encode_records(state.user.data(), state.user.size()) !=
             encode_records(saved.user.data(), saved.user.size()) ||
         unlabelled(state.mon) != unlabelled(saved.mon);
}

void forget_saved_copies() { saved = SavedCopies{}; }

}  // namespace cfg
