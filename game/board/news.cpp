#include "game/board/news.h"

#include <cstdlib>
#include <vector>

#include "console/ui.h"
#include "door/door.h"
#include "door/local/window_backlog.h"
#include "game/board/shared_text.h"
#include "game/core/colour_text.h"
#include "game/core/fail.h"
#include "game/core/game_files.h"
#include "game/core/state.h"
#include "game/world/world.h"
#include "records/text_file.h"

namespace {

constexpr int kLinesPerPage = 19;

std::string not_found(const std::string& path) { return "\n" + path + " not found"; }

[[noreturn]] void cannot_write(const std::string& path, const std::string& why) {
  fatal_file_error(not_found(path), why);
}

// The day of the month on the first line of a news file's text; 0 when there is none.
int news_day(std::string_view text) {
  return std::atoi(std::string(text.substr(0, text.find('\n'))).c_str());
}

// The news file begun today: its day line.
std::string day_line() { return std::to_string(g.now_date) + "\n"; }

// Clears the local screen's current line, so the next entry overwrites "<More>".
void delete_local_line() {
  window_catch_up();
  const int row = UICursorRow();
  UIFill(row, 1, row, 80, ' ', ui.UIBack * 16 + ui.UIFore);
}

}  // namespace

int open_news() {
  const std::string path = game_path(kNewsFile);
  std::string text, err;
  if (read_game_text(path, text, not_found(path))) return news_day(text) != g.now_date ? 1 : 0;
  // Another node may be appending to it: it is made under the lock, by the roll-over.
  if (several_at_once()) return 1;
  if (!write_text_file(path, day_line(), &err)) cannot_write(path, err);
  return 0;
}

int reset_news() {
  if (several_at_once()) {
    change_shared_files(game_dir(), "the news roll-over", roll_news_over);
    return 0;
  }
  const std::string path = game_path(kNewsFile), old_path = game_path(kOldNewsFile);
  std::string text, err;
  if (!read_game_text(path, text, not_found(path)))
    cannot_write(path, "no " + path + " to roll over");
  // The day, then the entries, made in their DOS form in one pass.
  std::string old = std::to_string(news_day(text)) + "\r\n";
  append_dos_lines(old, after_first_line(text));
  // Yesterday's file first: killed between the two, the next visit rolls over again and
  // copies the same news once more.
  if (!write_file_atomic(old_path, old, &err)) cannot_write(old_path, err);
  if (!write_text_file(path, day_line(), &err)) cannot_write(path, err);
  return 0;
}

bool roll_news_over(std::string& why) {
  const std::string path = game_path(kNewsFile), old_path = game_path(kOldNewsFile);
  std::string text;
  const FileRead read = read_text(path, text, &why);
  if (read == FileRead::kFailed) return false;
  if (read == FileRead::kMissing) return write_text_file(path, day_line(), &why);
  if (news_day(text) == g.now_date) return true;  // rolled over today already
  std::string old = std::to_string(news_day(text)) + "\r\n";
  append_dos_lines(old, after_first_line(text));
  // Yesterday's file first, as in reset_news: a failure between the two leaves the news to
  // roll over once more, onto the same copy.
  return write_file_atomic(old_path, old, &why) && write_text_file(path, day_line(), &why);
}

int write_news(const std::string& string) {
  const std::string path = game_path(kNewsFile);
  if (append_shared_text(path, string, "an entry of the news") == ChangeResult::failed)
    cannot_write(path, "cannot append to " + path);
  return 0;
}

int read_news(const std::string& name) {
  const std::string path = game_path(name);
  std::string text;
  // Before the first change of day there is no yesterday's news: nothing to show, and
  // no reason to end the call. A file that is there but unreadable still ends it.
  if (!read_game_text(path, text, not_found(path))) text.clear();
  const std::vector<std::string> lines = split_lines(text);
  int shown = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    putscol(lines[i] + "\n", 0, 0);
    if (++shown % kLinesPerPage != 0) continue;
    TDPuts("\n<More>");
    TDGetch();
    delete_local_line();
    TDPuts("\r");
  }
  if (shown == 0) putscol("\n~!Sorry no News yet today", 0, 0);
  return 0;
}
