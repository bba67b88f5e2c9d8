/*
 * Draws the ranked player list as text and replaces a bulletin file with it. The drawing functions
 * share g.stream as their output: list_text points it at a memory buffer, data_list sorts and
 * fills it, and write_bulletin saves the result.
 */
#include "game/board/bulletins.h"

#include <cstdio>
#include <cstdlib>

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/fail.h"
#include "game/core/player_list.h"
#include "game/core/state.h"
#include "records/text_file.h"

namespace {

constexpr const char* kEsc = "\x1b";

void ansi_header() {
  std::fprintf(g.stream, "%s[40m%s[2J%s[16C%s[;1m", kEsc, kEsc, kEsc, kEsc);
  std::fprintf(g.stream, "There are currently %d  users playing this game", g.user_cnt);
  std::fprintf(g.stream, "\n %s[1;32m", kEsc);
  std::fputs(" Player            \t   Experience   Level   Status     Role       Gender ",
             g.stream);
  std::fprintf(g.stream, "\n%s[1;33m%s\n", kEsc, kListRule);
}

void plain_header() {
  std::fprintf(g.stream, "                 There are currently %d  users playing this game",
               g.user_cnt);
  std::fputs("\n Player            \t     Experience   Level   Status     Role       Gender ",
             g.stream);
  std::fprintf(g.stream, "\n%s\n", kListRule);
}

void file_row(const list_row& row) {
  // The line break comes before the row, so a blank line follows the header's rule and the last
  // row ends without one.
  putfcol(" ", 1, 0);
  for (const list_field& field : list_fields(row)) putfcol(field.text, 0, field.width);
}

// Runs data_list into memory: the text it writes.
std::string list_text() {
  char* buf = nullptr;
  size_t len = 0;
  g.stream = open_memstream(&buf, &len);
  if (g.stream == nullptr) return {};
  data_list();
  // Closing must come first: buf and len are only brought up to date by a flush or close.
  std::fclose(g.stream);
  g.stream = nullptr;
  std::string text(buf, len);
  std::free(buf);
  return text;
}

}  // namespace

void data_list() {
  sort_list();
  std::rewind(g.stream);
  if (g.ansi)
    ansi_header();
  else
    plain_header();
  // Stops at the shorter of the player count and the sorted list, so the index stays in range.
  for (int i = 0; i < g.user_cnt && i < static_cast<int>(g.list.size()); ++i)
    file_row(g.list[static_cast<size_t>(i)]);
  if (g.ansi) std::fprintf(g.stream, "%s[0m", kEsc);
}

void write_bulletin(const std::string& path) {
  std::string err;
  if (!write_text_file(path, list_text(), &err)) fatal_file_error("cannot open file\n", err);
}
