/*
 * Puts the ball text chosen by the caller's knighthoods into g.ball_buf, or ends the program with
 * a message when no text can be opened.
 */
#include "game/king_ball.h"

#include <string>

#include "door/door.h"
#include "game/state.h"
#include "game/story_set.h"
#include "records/install_files.h"
#include "records/text_file.h"

// Measures by seeking to the end and then back to where the stream stood; -1 when either the
// position or the end cannot be had.
long filesize(std::FILE* stream) {
  const long here = std::ftell(stream);
  if (here < 0 || std::fseek(stream, 0, SEEK_END) != 0) return -1;
  const long size = std::ftell(stream);
  std::fseek(stream, here, SEEK_SET);
  return size;
}

namespace {

[[noreturn]] void missing(const std::string& path) {
  TDPrintf("cannot open %s\n", path.c_str());
  TDDelay(10000);
  end_program(1);
}

// The file's bytes, at most its filesize().
bool read_ball_bytes(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const long size = filesize(f);
  bytes.assign(static_cast<size_t>(size > 0 ? size : 0), '\0');
  // Shrinks the buffer to what was really read; a size of -1 or 0 gives an empty text, not a
  // failure.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
  std::fclose(f);
  return true;
}

}  // namespace

int open_ball() {
  std::string path;
  if (find_file(path, cur().games_won, "kingb_") != 0) missing(game_path("kingb_??.txt"));
  std::string prefix, name, bytes;
  split_path(path, prefix, name);
  if (!read_ball_bytes(find_install_file(prefix, name), bytes)) missing(path);
  g.ball_buf = from_dos_text(bytes);
  if (static_cast<long>(g.ball_buf.size()) > kBallTextMax) g.ball_buf.resize(kBallTextMax);
  return 0;
}
