/*
 * Resets the shared state together with the saved copies it is compared with.
 */
#include "cfg/state.h"

#include <utility>

#include "cfg/unsaved_changes.h"
#include "records/field.h"

namespace cfg {

CfgState state;

void reset_state() {
  state = CfgState{};
  forget_saved_copies();
}

std::string game_path(const std::string& name) {
  // No separator is added: zorv_path must end with one.
  return std::string(field_text(state.conf.zorv_path)) + name;
}

void end_cfg(int code, std::string message) { throw ProgramEnded{code, std::move(message), 0}; }

}  // namespace cfg
