#include "game/board/talk_wall.h"

#include <vector>

#include "door/door.h"
#include "game/board/shared_text.h"
#include "game/core/colour_text.h"
#include "game/core/fail.h"
#include "game/core/game_files.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/world/world.h"
#include "records/field.h"
#include "records/text_file.h"

namespace {

constexpr int kLongestWall = 26;  // a longer wall loses its oldest line when read
constexpr int kLinesPerPage = 10;
constexpr int kRemarkSize = 50;  // the line size: at most 49 characters

std::string wall_path() { return game_path(kTalkFile); }

std::string not_found(const std::string& path) { return "\n" + path + " not found"; }

// The wall's lines; a missing wall is created empty.
std::vector<std::string> wall_lines() {
  const std::string path = wall_path();
  std::string text, err;
  if (read_game_text(path, text, not_found(path))) return split_lines(text);
  if (!write_text_file(path, "", &err)) fatal_then_pause(not_found(path), err);
  return {};
}

void show_wall(const std::vector<std::string>& lines) {
  TDClrScr();
  int since_pause = 0;
  for (const std::string& line : lines) {
    putscol(line + "\n", 1, 0);
    if (++since_pause < kLinesPerPage) continue;
    TDPuts("\n<More>");
    TDGetch();
    TDPuts("\r");
    since_pause = 0;
  }
}

}  // namespace

int write_talk(const std::string& string) {
  const std::string path = wall_path();
  if (append_shared_text(path, string, "a line of the talk wall") == ChangeResult::failed)
    fatal_file_error(not_found(path), "cannot append to " + path);
  return 1;
}

int read_talk() {
  const std::vector<std::string> lines = wall_lines();
  show_wall(lines);
  if (lines.size() > kLongestWall) del_line();
  putscol("~=Do you want to put your two cents worth in? Y/[N] ->", 2, 0);
  if (get_key_upper() == 'Y') add_talk();
  return 0;
}

int add_talk() {
  putscol("~!Enter your texts up to 50 charaters", 2, 0);
  putscol("~!>", 2, 0);
  const std::string remark = get_text(kRemarkSize);
  write_talk(alias_of(cur()) + " says \"" + remark + "\"\n");
  putscol("~!Texts written press a key.", 2, 0);
  TDGetch();
  return 0;
}

bool trim_wall(std::string& why) {
  const std::string path = wall_path();
  std::string text;
  const FileRead read = read_text(path, text, &why);
  if (read == FileRead::kMissing) return true;
  if (read == FileRead::kFailed) return false;
  if (split_lines(text).size() <= kLongestWall) return true;  // trimmed meanwhile
  return write_file_atomic(path, dos_lines(after_first_line(text)), &why);
}

int del_line() {
  if (several_at_once()) {
    change_shared_files(game_dir(), "the talk-wall trim", trim_wall);
    return 0;
  }
  const std::string path = wall_path();
  std::string text, err;
  if (!read_game_text(path, text, not_found(path))) return 0;  // gone: nothing to trim
  // Every line but the oldest, in their DOS form.
  const std::string rest = dos_lines(after_first_line(text));
  // The wall is replaced whole or not at all; a failure is never reported as done.
  if (!write_file_atomic(path, rest, &err)) fatal_then_pause(not_found(path), err);
  return 0;
}
