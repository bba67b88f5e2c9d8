#include "cfg/screen_areas.h"

#include "cfg/state.h"
#include "cfg/unsaved_changes.h"
#include "console/conio.h"
#include "console/key_wait.h"
#include "console/keys.h"
#include "console/leave_keys.h"
#include "console/word_wrap.h"

namespace cfg {

void use_window(int left, int top, int right, int bottom, int fore, int back) {
  conio::window(left, top, right, bottom);
  conio::textcolor(fore);
  conio::textbackground(back);
}

void row_colours(bool selected) {
  conio::textcolor(kYellow);
  conio::textbackground(selected ? kLightGrey : kBlue);
}

void open_prompt() {
  use_window(1, 22, 80, 25, kBlack, kLightGrey);
  conio::clrscr();
}

void close_prompt() {
  use_window(1, 22, 80, 25, kWhite, kBlue);
  conio::clrscr();
}

void notice(const std::string& text) {
  open_prompt();
  conio::cputs(console::wrap_words(text, 80).c_str());
  key_code();
  close_prompt();
}

std::string failed_save_text(const std::string& path, const std::string& err) {
  return "\nCannot write " + path + ": " + err +
         ". It keeps what it held; your changes stay to save again.";
}

std::string end_in(const std::string& text, size_t width) {
  if (text.size() <= width || width < 3) return text;
  return "..." + text.substr(text.size() - (width - 3));
}

void show_help(const char* first, const std::string& line24) {
  use_window(1, 23, 80, 24, kBlack, kLightGrey);
  conio::cputs(first);
  conio::gotoxy(1, 2);
  conio::textcolor(kRed);
  conio::cputs(line24.c_str());
  conio::clreol();
}

void put_stored(const std::string& text, size_t width) {
  std::string cells = text;
  if (cells.size() < width) cells.resize(width, ' ');
  conio::cputs_glyphs(cells.c_str());
}

namespace {

// The wait watches the end signals too; whatever ended it, getch goes to the guarded
// terminal (terminal_guard.h), which ends the program on a signal or a terminal that is gone.
int raw_key_code() {
  console::wait_for_key();
  return conio::getch();
}

// Ctrl-C or Ctrl-\: the program ends and writes nothing more, after a Y when something is
// unsaved; any other answer returns to where the sysop was.
void leave_without_saving() {
  if (unsaved_changes() && !console::confirm_leaving(raw_key_code)) return;
  end_cfg(1, "left without saving; what was not saved yet is not written");
}

}  // namespace

int key_code() {
  for (;;) {
    const bool scan_code_next = conio::state.pending_scan >= 0;
    const int c = raw_key_code();
    if (scan_code_next || !console::is_leave_key(c)) return c;
    leave_without_saving();
  }
}

int whole_key_code() {
  const int c = key_code();
  return c == 0 ? console::key::kScan + key_code() : c;
}

}  // namespace cfg
