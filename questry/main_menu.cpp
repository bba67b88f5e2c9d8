// The main menu: the current record's index, three options, and the keys that page
// through the records and mark and choose an option.
#include <exception>
#include <string>

#include "console/conio.h"
#include "console/keys.h"
#include "console/ui.h"
#include "console/word_wrap.h"
#include "questry/keyboard.h"
#include "questry/questry.h"
#include "questry/window_text.h"

QuestryState q;

namespace {

constexpr int kBlack = 0, kBlue = 1, kLightGrey = 7, kWhite = 15, kYellow = 14, kRed = 4;

constexpr int kLeft = console::scan::Left, kRight = console::scan::Right,
              kDown = console::scan::Down, kUp = console::scan::Up, kEnter = console::key::Enter;
constexpr int kRead = 1, kChange = 2, kQuit = 3;

constexpr const char* kOptions[] = {"Read record              ", "Change record            ",
                                    "Quit and save            "};

void whole_screen() { conio::window(1, 1, 80, 25); }

void clear_to_blue() {
  whole_screen();
  conio::textbackground(kBlue);
  conio::clrscr();
}

// A help line at `row`, black on light grey across the whole row.
void help_line(int row, const char* text) {
  conio::textcolor(kBlack);
  conio::textbackground(kLightGrey);
  conio::gotoxy(1, row);
  conio::cprintf("%-80s", text);
  conio::clreol();
}

void draw_menu() {
  whole_screen();
  conio::textcolor(kYellow);
  conio::textbackground(kBlue);
  conio::cursor_hidden(true);
  conio::window(36, 2, 46, 3);
  conio::cprintf("Record %d", q.index);
  conio::clreol();  // "Record 10" and then "Record 9" must not show "Record 90"
  whole_screen();
  for (int option = 1; option <= 3; ++option) {
    conio::textcolor(kYellow);
    conio::textbackground(option == q.option ? kLightGrey : kBlue);
    conio::gotoxy(2, 3 + option);
    conio::cputs(kOptions[option - 1]);
    conio::clreol();
  }
  help_line(23, "Use left right arrows to change record");
  help_line(24, "Use up down arrows to mark options");
}

// A save that failed: the sysop is told, his edits stay in the table, and he is back in
// the menu, free to try again once he has made room or mended the permissions.
void report_failed_save(const std::string& err) {
  whole_screen();
  conio::textcolor(kWhite);
  conio::textbackground(kRed);
  conio::gotoxy(2, 10);
  put_text(console::wrap_words("questry.dat could not be saved: " + err, 80, 2, "\n"));
  put_text("\nThe file is as it was and your changes are kept. Press any key.");
  read_key();
  clear_to_blue();
}

// Acts on option 1, 2 or 3; true when the editor is done.
bool act(int option) {
  switch (option) {
    case kRead: print_dat(q.index); return false;
    case kChange: edit_record(q.index); return false;
    case kQuit: {
      std::string err;
      if (write_dat(err)) return true;
      report_failed_save(err);
      return false;
    }
  }
  return false;
}

void give_back_screen() {
  whole_screen();
  conio::textattr(0x07);
  conio::cursor_hidden(false);
  UIRefresh();
}

}  // namespace

void reset_questry() {
  q = QuestryState{};
  conio::reset();
}

Outcome unexpected_failure(const std::string& what) {
  return {1, "questry: ended by an unexpected failure (" + what + "); nothing more was saved", 0};
}

Outcome load_questry() {
  reset_questry();
  try {
    read_dat();
  } catch (const ProgramEnded& end) {
    return {end.code, end.message, end.signal};
  }
  return {};
}

Outcome edit_questry() {
  Outcome outcome;
  try {
    outcome.code = questry_menu();
  } catch (const ProgramEnded& end) {
    outcome = {end.code, end.message, end.signal};
  } catch (const std::exception& e) {
    outcome = unexpected_failure(e.what());
  } catch (...) {
    outcome = unexpected_failure("an exception of an unknown kind");
  }
  give_back_screen();
  return outcome;
}

int questry_menu() {
  clear_to_blue();
  for (;;) {
    draw_menu();
    if (q.game_cnt > QuestryState::kLastIndex) q.game_cnt = QuestryState::kLastIndex;
    const int key = getch_key();  // a key without a character: 0 here, its scan code next
    if (key == kLeft) {
      if (q.index > 0) --q.index;
    } else if (key == kRight) {
      if (q.index < q.game_cnt) ++q.index;
    } else if (key == kDown) {
      q.option = q.option == 3 ? 1 : q.option + 1;
    } else if (key == kUp) {
      q.option = q.option == 1 ? 3 : q.option - 1;
    } else if (key == kEnter || key == kRead || key == kChange) {  // 3 is Ctrl-C: no save
      if (act(key == kEnter ? q.option : key)) break;
    }
  }
  whole_screen();
  conio::cursor_hidden(false);
  return 0;
}
