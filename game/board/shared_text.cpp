/*
 * Sends an append down one of two paths: straight to the file for a lone caller, or as a change
 * handed to change_shared_files when several play.
 */
#include "game/board/shared_text.h"

#include "game/core/state.h"
#include "game/world/world.h"
#include "records/text_file.h"

ChangeResult append_shared_text(const std::string& path, std::string_view text,
                                const std::string& what) {
  if (!several_at_once())
    return append_text_file(path, text) ? ChangeResult::done : ChangeResult::failed;
  return change_shared_files(game_dir(), what, [&](std::string& why) {
    if (append_text_file(path, text)) return true;
    why = "cannot append to " + path;
    return false;
  });
}
