/*
 * Keeps a wall of callers' remarks in a text file, one remark per line, oldest first. read_talk()
 * loads and shows the wall, trims it when it is too long, then offers add_talk(), which appends
 * the new remark through write_talk(). Each step opens the file afresh, and a file that cannot be
 * read or written ends the program.
 */
#include "game/talk_wall.h"

#include <cstdio>
#include <vector>

#include "door/door.h"
#include "game/colour_text.h"
#include "game/fail.h"
#include "game/game_files.h"
#include "game/shared_io.h"
#include "game/state.h"
#include "records/field.h"
#include "records/text_file.h"

namespace {

constexpr int kLongestWall = 26;  // a longer wall loses its oldest line when read
constexpr int kLinesPerPage = 10;
constexpr int kRemarkSize = 50;   // TDGets size: at most 49 characters

std::string wall_path() { return game_path(kTalkFile); }

[[noreturn]] void not_found(const std::string& path) { fatal_error("\n" + path + " not found"); }

// The wall's lines; a missing wall is created empty.
std::vector<std::string> wall_lines() {
  const std::string path = wall_path();
  std::string text;
  // Only a missing wall is made anew: one that cannot be read must not be emptied.
  if (read_game_text(path, text, "\n" + path + " not found")) return split_lines(text);
  if (!write_text_file(path, "")) {
    TDPrintf("\n%s not found", path.c_str());
    press_any_key(2);
    end_program(1);
  }
  return {};
}

void show_wall(const std::vector<std::string>& lines) {
  TDClrScr();
  int since_pause = 0;
  for (const std::string& line : lines) {
    putscol(line + "\n", 1, 0);
    // The count restarts at each pause: 23 lines pause after the 10th and the 20th, and a wall of
    // exactly 10 still pauses once.
    if (++since_pause < kLinesPerPage) continue;
    TDPuts("\n<More>");
    TDGetch();
    TDPuts("\r");
    since_pause = 0;
  }
}

// The remark as typed.
std::string typed_remark() {
  char buf[kRemarkSize];
  TDGets(buf, kRemarkSize);
  return buf;
}

}  // namespace

// `string` must end in a newline, or the next remark would join the same line.
int write_talk(const std::string& string) {
  if (!append_text_file(wall_path(), string)) not_found(wall_path());
  return 1;
}

int read_talk() {
  const std::vector<std::string> lines = wall_lines();
  show_wall(lines);
  // Only one line goes per reading, after it has been shown. A wall of 26 that gains a remark
  // holds 27; the next reader sees all 27 and leaves 26.
  if (lines.size() > kLongestWall) del_line();
  putscol("~=Do you want to put your two cents worth in? Y/[N] ->", 2, 0);
  if (get_key_upper() == 'Y') add_talk();
  return 0;
}

int add_talk() {
  putscol("~!Enter your texts up to 50 charaters", 2, 0);
  putscol("~!>", 2, 0);
  const std::string remark = typed_remark();
  // The alias is stored with its colour codes, which putscol() interprets when the wall is shown.
  write_talk(std::string(field_text(cur().alias)) + " says \"" + remark + "\"\n");
  putscol("~!Texts written press a key.", 2, 0);
  TDGetch();
  return 0;
}

int del_line() {
  const std::string path = wall_path();
  std::string text;
  if (!read_text_file(path, text)) not_found(path);
  std::vector<std::string> lines = split_lines(text);
  std::string rest;
  // Starting at 1 drops the oldest line, since remarks are appended at the end; a wall of one line
  // becomes an empty file.
  for (size_t i = 1; i < lines.size(); ++i) rest += lines[i] + "\n";
  std::string err;
  if (!write_text_file(path, rest, &err)) {
    TDPrintf("\n%s not found", path.c_str());
    std::fprintf(stderr, "%s\n", err.c_str());
    press_any_key(2);
    end_program(1);
  }
  return 0;
}
