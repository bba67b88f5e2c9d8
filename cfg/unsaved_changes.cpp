#include "cfg/unsaved_changes.h"

#include <algorithm>
#include <iterator>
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

}  // namespace

void note_config_saved() { saved.conf = state.conf; }

void note_players_saved() { saved.user = state.user; }

void note_monsters_saved() { std::copy(std::begin(state.mon), std::end(state.mon), saved.mon); }

bool unsaved_changes() {
  return encode_records(&state.conf, 1) != encode_records(&saved.conf, 1) ||
         encode_records(state.user.data(), state.user.size()) !=
             encode_records(saved.user.data(), saved.user.size()) ||
         encode_records(state.mon, std::size(state.mon)) !=
             encode_records(saved.mon, std::size(saved.mon));
}

void forget_saved_copies() { saved = SavedCopies{}; }

}  // namespace cfg
