#include "cfg/main_screen.h"

#include <iterator>
#include <string>

#include "cfg/config_file.h"
#include "cfg/item_names.h"
#include "cfg/line_input.h"
#include "cfg/monster_editor.h"
#include "cfg/player_editor.h"
#include "cfg/screen_areas.h"
#include "cfg/state.h"
#include "cfg/unsaved_changes.h"
#include "console/conio.h"
#include "console/keys.h"
#include "records/field.h"

namespace cfg {

namespace {

constexpr int kUp = console::scan::Up, kPageUp = console::scan::PgUp, kLeft = console::scan::Left,
              kRight = console::scan::Right, kDown = console::scan::Down,
              kEnter = console::key::Enter, kEsc = console::key::Esc;
constexpr int kLevelRow = 11, kQuitRow = 12;
constexpr int kPathField = sizeof(config::zorv_path);

config& conf() { return state.conf; }

// A path as its value cell shows it: the cell (columns 39 to 79) holds ": ", 38
// characters and the closing space.
template <size_t N>
std::string path_cell(const char (&field)[N]) {
  return end_in(shown(field), 38);
}

// One row of the main screen: its label, the value drawn beside it (none for the
// editors) and what Enter runs (none for the last row, which leaves).
struct MainRow {
  const char* label;
  void (*value)();
  void (*enter)();
};

// ": %s " with a stored path in its cell, its bytes shown as they are.
template <size_t N>
void stored_value(const char (&field)[N]) {
  conio::cputs(": ");
  put_stored(path_cell(field));
  conio::cputs(" ");
}

const MainRow kMainRows[] = {
    {"Ansi filename", [] { stored_value(conf().bull_path_ans); }, zorv_drop_ans},
    {"Txt filename", [] { stored_value(conf().bull_path_txt); }, zorv_drop_txt},
    {"Max users", [] { conio::cprintf(": %d ", conf().max_users); }, maxuser},
    {"Max fights", [] { conio::cprintf(": %d ", conf().fights_max); }, maxfights},
    {"Starting Gold", [] { conio::cprintf(": %ld ", static_cast<long>(conf().start_money)); },
     money_amt},
    {"ZORV path", [] { stored_value(conf().zorv_path); }, zorv_path},
    {"Max days off before deletion", [] { conio::cprintf(": %d ", conf().max_days_off); },
     max_days},
    {"Configure Users", nullptr, user_cfg},
    {"Configure Armor", nullptr, conf_armor},
    {"Configure Weapons", nullptr, conf_weapons},
    {"Configure Monsters", [] { conio::cprintf(": Level %d ", state.level_); }, mon_cfg},
    {"Ouit and save", nullptr, nullptr},
};
static_assert(std::size(kMainRows) == kQuitRow);

void value_window(int k) { use_window(39, k + 3, 79, k + 4, kYellow, kBlue); }

void draw_main(int selected) {
  use_window(31, 2, 50, 3, kYellow, kBlack);
  conio::cputs("ZORV Configuration");
  for (int k = 1; k <= kQuitRow; ++k) {
    conio::window(2, k + 3, 38, k + 4);
    row_colours(k == selected);
    conio::cprintf("%-33s", kMainRows[k - 1].label);
  }
  for (int k = 1; k <= kQuitRow; ++k) {
    if (kMainRows[k - 1].value == nullptr) continue;
    value_window(k);
    kMainRows[k - 1].value();
  }
  conio::clreol();
  use_window(2, kQuitRow + 5, 38, kQuitRow + 6, kYellow, kBlue);
  conio::cputs("Esc leaves without saving");
  if (!state.saving_off.empty()) {
    use_window(2, 20, 79, 21, kWhite, kRed);
    conio::cputs("Saving is off: this directory cannot be written, so changes are not kept.");
  }
}

// Clears a row's value cell, so that a shorter new value leaves nothing of the old.
void clear_value(int k) {
  value_window(k);
  conio::clrscr();
}

// A text row: the typed text goes into `field`; an empty entry keeps the old text.
template <size_t N>
void text_row(int k, const char* prompt, char (&field)[N]) {
  std::string text;
  if (ask(prompt, 11, 71, 60, Accept::kText, text)) {
    copy_field(field, text);
    clear_value(k);
  }
  conio::cursor_hidden(true);
}

// A number row: digits only; an empty entry stores `fallback`; a number outside
// `low`-`high` is refused with a message and the old value kept.
template <class T>
void number_row(int k, const char* prompt, int right, int lenght, const char* name, long fallback,
                long low, long high, T& field) {
  std::string text;
  const int got = ask(prompt, 3, right, lenght, Accept::kDigits, text);
  const long value = got ? std::stol(text) : fallback;
  if (value < low || value > high) {
    notice(std::string(name) + " must be from " + std::to_string(low) + " to " +
           std::to_string(high) + ": it stays " + std::to_string(field) + ". Press any key.");
  } else if (got || value != field) {
    field = static_cast<T>(value);
    clear_value(k);
  }
  conio::cursor_hidden(true);
}

// Ouit and save: writes zorv.cfg. A write that fails is told, and the sysop stays on the
// main screen with his settings, to mend the cause and save again. With saving off there
// is nothing to try: it leaves, and the shell is told why nothing was saved.
bool save_config() {
  if (!state.saving_off.empty()) return true;
  std::string err;
  if (write_dat(err)) return true;
  notice(failed_save_text(config_path(), err));
  return false;
}

// Esc: leaves without writing zorv.cfg, at once when nothing was changed, otherwise only
// after the sysop answers Y.
bool leave_without_saving() {
  if (!config_unsaved()) return true;
  open_prompt();
  conio::cputs("Leave without saving your changes? (Y/N)");
  const int answer = whole_key_code();
  close_prompt();
  return answer == 'Y' || answer == 'y';
}

}  // namespace

void print_dat() {
  use_window(1, 1, 80, 25, kYellow, kBlue);
  conio::clrscr();
  conio::cursor_hidden(true);
  int selected = 1;
  for (int previous = -1;;) {
    draw_main(selected);
    const int c = key_code();
    // Esc is a key of its own, never the scan code after a 0.
    const bool esc = c == kEsc && previous != 0;
    previous = c;
    if (esc && leave_without_saving()) return;
    if (selected == kLevelRow && c == kLeft && state.level_ > 1) --state.level_;
    if (selected == kLevelRow && c == kRight && state.level_ < 12) ++state.level_;
    if (c == kDown) selected = selected % kQuitRow + 1;
    if (c == kUp) selected = selected == 1 ? kQuitRow : selected - 1;
    if (c == kEnter) {
      if (selected == kQuitRow && save_config()) return;
      if (selected == kQuitRow) continue;
      kMainRows[selected - 1].enter();
    }
  }
}

void zorv_drop_ans() {
  text_row(1,
           "Enter the path and file name you want to use for \r\nZorv to drop the ansi scores.\r\n",
           conf().bull_path_ans);
}

void zorv_drop_txt() {
  text_row(2, "Enter the path and file name you want to use for \r\n Zorv to drop the txt scores.",
           conf().bull_path_txt);
}

void maxuser() {
  number_row(3, "Enter the maximum user you want to be able to play the default is 20.  ", 5, 3,
             "Max users", 20, kMaxUsersLow, kMaxUsersHigh, conf().max_users);
}

void maxfights() {
  open_prompt();
  conio::cputs("Press page up to toggel between 15 & 25 any other key to quit.");
  int value = conf().fights_max;
  auto show = [&value] {
    use_window(3, 24, 5, 25, kWhite, kBlue);
    conio::clrscr();
    conio::cprintf("%d", value);
  };
  show();
  for (int c; (c = key_code()) == 0 || c == kPageUp;) {
    if (c == 0) continue;
    value += 5;
    if (value > 25) value = 15;
    show();
  }
  close_prompt();
  if (value != conf().fights_max) {
    conf().fights_max = static_cast<int16_t>(value);
    clear_value(4);
  }
}

void money_amt() {
  number_row(5,
             "Enter the amount of gold pieces for new player to start with default is 500 gold "
             "pieces. ",
             8, 5, "Starting Gold", 500, kStartMoneyLow, kStartMoneyHigh, conf().start_money);
}

void zorv_path() {
  std::string text;
  if (ask("Enter the full path where Zorv.exe and all it files go ", 11, 71, 60, Accept::kText,
          text)) {
    if (text.back() != '/') text += '/';
    if (text.size() > kPathField - 1) {
      notice("With its final / the path has " + std::to_string(text.size()) + " characters; " +
             std::to_string(kPathField - 1) + " fit. The old path stays. Press any key.");
    } else {
      copy_field(conf().zorv_path, text);
      clear_value(6);
    }
  }
  conio::cursor_hidden(true);
}

void max_days() {
  number_row(7, "Enter the amount days off before deletion default is 15. ", 5, 3, "Max days off",
             15, kMaxDaysLow, kMaxDaysHigh, conf().max_days_off);
}

}  // namespace cfg
