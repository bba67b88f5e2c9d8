#include "cfg/monster_editor.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <iterator>
#include <string>

#include "cfg/editor_lock.h"
#include "cfg/name_entry.h"
#include "cfg/screen_areas.h"
#include "cfg/state.h"
#include "cfg/unsaved_changes.h"
#include "console/conio.h"
#include "console/keys.h"
#include "records/field.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace cfg {

namespace {

constexpr int kUp = console::scan::Up, kLeft = console::scan::Left, kRight = console::scan::Right,
              kDown = console::scan::Down, kInsert = console::scan::Ins,
              kEnter = console::key::Enter;
constexpr int kQuitRow = 7;

const char* const kLabels[] = {"Monster's description     ",  "Prefix before description ",
                               "Monster's weapon           ", "Monster's hit points       ",
                               "Monster's def strength     ", "Monster's off strength     ",
                               "Quit and save              "};
const char* const kHelp[] = {"Press Enter to change monster description",
                             "Press Enter to change the prefix before monsters description",
                             "Press Enter to change the monsters weapon",
                             "Enter toggels",
                             "Enter toggels",
                             "Enter toggels",
                             "Quit and save changes to data base file"};
static_assert(std::size(kLabels) == kQuitRow && std::size(kHelp) == kQuitRow);

const char* const kPrefixes[] = {"", "a", "the"};

// The level file as it is named in the game directory (any case), or as it is created.
std::string level_path() {
  return find_install_file(std::string(field_text(state.conf.zorv_path)), state.filename_);
}

// The counters that step the prefix and the three strengths; they serve every monster
// alike and start again each time the editor is opened.
struct Counters {
  int prefix = 0, hit = 0, defence = 0, strength = 0;
};

int cycle(int& counter, int step, int high) {
  counter = counter >= high ? step : counter + step;
  return counter;
}

// Row 25, while the level has fewer than twelve monsters: how many, and how to add one.
void draw_count() {
  if (state.mon_cnt >= kMonsters) {
    use_window(1, 25, 80, 25, kWhite, kBlue);
    conio::clreol();
    return;
  }
  use_window(1, 25, 80, 25, kBlack, kLightGrey);
  conio::cprintf("This level has %d monsters; Insert adds a new one after the last.",
                 state.mon_cnt);
  conio::clreol();
}

void draw_monster(int a, int selected, bool monster_changed) {
  const monster& m = state.mon[a];
  use_window(1, 1, 80, 1, kWhite, kBlue);
  if (monster_changed) conio::clrscr();
  conio::cprintf(" %s                   %s", state.filename_.c_str(), shown(m.mname).c_str());
  for (int k = 1; k <= kQuitRow; ++k) {
    conio::window(1, k + 3, 27, k + 4);
    row_colours(k == selected);
    conio::cputs(kLabels[k - 1]);
  }
  auto value = [](int k) { use_window(28, k + 3, 75, k + 4, kWhite, kBlue); };
  value(1), conio::cprintf(": %s ", shown(m.mdes).c_str()), conio::clreol();
  value(2), conio::cprintf(": %s ", shown(m.pre).c_str()), conio::clreol();
  value(3), conio::cprintf(": %s ", shown(m.mweapon).c_str()), conio::clreol();
  value(4), conio::cprintf(": %d ", m.mhitpt), conio::clreol();
  value(5), conio::cprintf(": %d ", m.mdefence), conio::clreol();
  value(6), conio::cprintf(": %d", m.mstrenth), conio::clreol();
  show_help(
      "Use up-dn arrows to select. Use right-left arrows to change monsters.                 ",
      kHelp[selected - 1]);
  draw_count();
}

// Enter on row `k` of monster `a`; an empty name entry changes nothing. An edited monster
// keeps the label it has (the installation's own, such as "boar"); one without gets
// "monster" and its number. A level without monsters has none to edit.
void act(int k, int a, Counters& n) {
  if (a >= state.mon_cnt) return;
  monster& m = state.mon[a];
  switch (k) {
    case 1:
      if (!chang_name(2, a)) return;
      break;
    case 2: copy_field(m.pre, kPrefixes[n.prefix = (n.prefix + 1) % 3]); break;
    case 3:
      if (!chang_name(3, a)) return;
      break;
    case 4: m.mhitpt = static_cast<int16_t>(cycle(n.hit, 10, 60) * state.level_); break;
    case 5: m.mdefence = static_cast<int16_t>(cycle(n.defence, 1, 6) * state.level_); break;
    case 6: m.mstrenth = static_cast<int16_t>(cycle(n.strength, 1, 6) * state.level_); break;
  }
  if (field_text(m.mname).empty()) int_mname(a);
}

// A new blank monster after the last one, labelled as the editor labels new monsters.
// Returns its index, or -1 when the level already has twelve.
int add_monster() {
  if (state.mon_cnt >= kMonsters) return -1;
  const int a = state.mon_cnt++;
  state.mon[a] = zero_record<monster>();
  int_mname(a);
  return a;
}

// A level without a file starts as twelve new monsters, all written when the editor is left.
void new_level() {
  state.mon_cnt = 0;
  for (int i = 0; i < kMonsters; ++i) add_monster();
}

// A table with nothing of another level in it.
void clear_table() {
  for (monster& m : state.mon) m = zero_record<monster>();
  state.mon_cnt = 0;
  state.mon_tail.clear();
  state.mon_file_found = false;
}

}  // namespace

void int_mname(int i) { copy_field(state.mon[i].mname, "monster " + std::to_string(i)); }

int Read_dat() {
  state.filename_ = level_file_name(state.level_);
  const std::string path = level_path();
  std::string bytes;
  if (!read_whole_file(path, bytes)) {
    if (access(path.c_str(), F_OK) != 0) return 1;
    // There but unreadable: taken for a new level, it would be replaced by blanks.
    notice("\n\nCannot read " + path + ": " + std::strerror(errno) + ". It is left as it is.");
    return 2;
  }
  const size_t count = bytes.size() / monster::kSize;
  if (count > static_cast<size_t>(kMonsters)) {
    notice("\n\n" + path + " holds " + std::to_string(count) + " monsters; a level has " +
           std::to_string(kMonsters) + ". The file is left as it is.");
    return 2;
  }
  const std::vector<monster> read = decode_records<monster>(bytes);
  std::copy(read.begin(), read.end(), state.mon);
  state.mon_cnt = static_cast<int>(count);
  state.mon_tail = partial_record<monster>(bytes);
  state.mon_file_found = true;
  return 0;
}

int Write_dat() {
  const int count = state.mon_file_found ? state.mon_cnt : kMonsters;
  const std::string path = level_path();
  std::string err;
  const std::string bytes = encode_records(state.mon, static_cast<size_t>(count)) + state.mon_tail;
  if (write_file_atomic(path, bytes, &err)) {
    note_monsters_saved();
    return 0;
  }
  notice(failed_save_text(path, err));
  return 1;
}

void mon_cfg() {
  GameLock lock;
  if (!lock_game_dir(lock)) return;
  clear_table();
  const int read = Read_dat();
  if (read == 2) return;
  if (read == 1) new_level();
  note_monsters_saved();
  use_window(1, 1, 80, 25, kWhite, kBlue);
  conio::clrscr();
  int a = 0, selected = 1;
  bool monster_changed = false;
  Counters counters;
  for (;;) {
    draw_monster(a, selected, monster_changed);
    const int c = key_code();
    const int before = a;
    if (c == kRight && a < state.mon_cnt - 1) ++a;
    if (c == kLeft && a > 0) --a;
    if (c == kInsert && state.mon_cnt < kMonsters) a = add_monster();
    monster_changed = a != before;
    if (c == kDown) selected = selected % kQuitRow + 1;
    if (c == kUp) selected = selected == 1 ? kQuitRow : selected - 1;
    if (c == kEnter) {
      // A save that failed keeps the editor open, the edits in it, to be saved again.
      if (selected == kQuitRow) {
        if (Write_dat() == 0) break;
        continue;
      }
      act(selected, a, counters);
    }
  }
  use_window(1, 1, 80, 25, kWhite, kBlue);
  conio::clrscr();
}

}  // namespace cfg
