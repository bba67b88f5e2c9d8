/*
 * Loads the king's ball text for the caller's knighthoods into the session state, and ends the
 * program with a message when no text can be read.
 */
#include "game/village/king_ball.h"

#include <string>

#include "door/door.h"
#include "game/core/fail.h"
#include "game/core/state.h"
#include "game/hills/story_set.h"
#include "records/install_files.h"
#include "records/record_file.h"
#include "records/text_file.h"

// Gives -1 when the position cannot be read or the end cannot be reached.
long filesize(std::FILE* stream) {
  const long here = std::ftell(stream);
  if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(stream);
  std::fseek(stream, here, SEEK_SET);
  return size;
}

namespace {

[[noreturn]] void missing(const std::string& path, const std::string& why) {
  fatal_file_error("cannot open " + path + "\n", why, 10000);
}

}  // namespace

int open_ball() {
  std::string path;
  if (find_file(path, cur().games_won, "kingb_") != 0)
    missing(game_path("kingb_??.txt"),
            game_path("kingb_??.txt") + ": no ball text in the game directory");
  std::string prefix, name, bytes, why;
  split_path(path, prefix, name);
  if (read_file(find_install_file(prefix, name), bytes, &why) != FileRead::kRead)
    missing(path, why);
  g.ball_buf = from_dos_text(bytes);
  // The cut comes after the DOS conversion, so the limit counts converted bytes, not bytes of the
  // file.
  if (static_cast<long>(g.ball_buf.size()) > kBallTextMax) g.ball_buf.resize(kBallTextMax);
  return 0;
}
