/*
 * Reads shared game files so that a missing one returns false while an unreadable one ends the
 * program. Both readers pass their result to outcome, which hands failures to game_file_failed.
 */
#include "game/core/game_files.h"

#include "game/core/fail.h"
#include "game/core/state.h"
#include "records/record_file.h"
#include "records/text_file.h"

namespace {
bool outcome(FileRead result, std::string_view message, const std::string& why) {
  if (result == FileRead::kFailed) game_file_failed(result, message, why);
  return result == FileRead::kRead;
}
}  // namespace

void game_file_failed(FileRead result, std::string_view message, std::string_view why,
                      int pause_ms) {
  // Set before the call below, which does not return; a missing file, or a visit already started,
  // leaves the flag alone.
  if (result == FileRead::kFailed && !g.visit_started) g.leave_files = true;
  fatal_file_error(message, why, pause_ms);
}

bool read_game_file(const std::string& path, std::string& bytes, std::string_view message) {
  std::string why;
  const FileRead result = read_file(path, bytes, &why);
  return outcome(result, message, why);
}

bool read_game_text(const std::string& path, std::string& text, std::string_view message) {
  std::string why;
  const FileRead result = read_text(path, text, &why);
  return outcome(result, message, why);
}
