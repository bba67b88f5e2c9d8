/*
 * Edits the player records in memory and writes them back on request. user_cfg takes the game
 * lock, has openfile load the records and their reference copies into the shared state, then
 * loops: draw the current player, read a key, and either move or hand the key to the selected
 * row's act function. The row table drives both drawing and editing, so a row's place in it is its
 * selection number. The copies lev, hold2, hold3 and hold4 run parallel to state.user and let the
 * jewel and sword rows undo what they changed. user_write ends the loop once it succeeds.
 */
#include "cfg/player_editor.h"

#include <algorithm>
#include <iterator>

#include "cfg/editor_lock.h"
#include "cfg/name_entry.h"
#include "cfg/screen_areas.h"
#include "cfg/state.h"
#include "cfg/unsaved_changes.h"
#include "console/conio.h"
#include "console/keys.h"
#include "records/field.h"
#include "records/game_text.h"
#include "records/record_file.h"

namespace cfg {

namespace {

constexpr int kUp = console::scan::Up, kPageUp = console::scan::PgUp, kLeft = console::scan::Left,
              kRight = console::scan::Right, kDown = console::scan::Down,
              kPageDown = console::scan::PgDn;
constexpr int kEnter = console::key::Enter;
constexpr long kMoneyHigh = 2000000;
constexpr long kExperienceHigh = 1000000;
constexpr int kQuitRow = 21;

// The reference points into state.user, so it is good only until openfile loads the table again.
user_base& rec(int n) { return state.user[static_cast<size_t>(n)]; }

const char* yes_no(int16_t flag) { return flag > 0 ? ": True  " : ": False "; }

std::string format(const char* f, long a, long b = 0) {
  char buf[128];
  std::snprintf(buf, sizeof buf, f, a, b);
  return buf;
}

// The help texts of line 24.
std::string money_help(int n) {
  const long step = rec(n).level * 500L;
  return format("Pgup adds %ld Pgdn subtracts %ld", step, step);
}
std::string step_help(int) {
  return "Pgup adds 1 Pgdn subtracts 1 when reaches max or 0 resets to 1";
}
std::string toggle_help(int n) {
  // The first four marks are the live record; the three marks and the level after them are the
  // reference copies, so the line shows what clearing a jewel or sword would bring back.
  const user_base& u = rec(n);
  char buf[128];
  std::snprintf(buf, sizeof buf, "Enter toggles  ( Level %d  Seen %d %d %d %d  %d %d %d lev %d) ",
                u.level, u.seen_2, u.seen_3, u.seen_4, u.seen_5, state.hold2[n], state.hold3[n],
                state.hold4[n], state.lev[n]);
  return buf;
}

// A number of 1 to `high` stepped by Page Up and Page Down, past either end to 1. A value
// above the range (a level beyond the twelve installed) only comes down, one at a time;
// one below it goes to 1. Enter is no step and leaves it.
void step(int16_t& v, int ch, int high) {
  if (ch != kPageUp && ch != kPageDown) return;
  if (v > high) {
    if (ch == kPageDown) --v;
    return;
  }
  // With `high` 12, level 12 and Page Up gives 13 and so 1; level 1 and Page Down gives 0 and so 1
  // again. A value of 0 or less also ends at 1, whichever of the two keys is pressed.
  v = static_cast<int16_t>(v + (ch == kPageUp ? 1 : -1));
  if (v > high || v < 1) v = 1;
}

// Gold, kept within 0 and 2,000,000 by add_sub_long.
void gold(uint32_t& v, int n, int ch) {
  // The value is unsigned 32-bit but the arithmetic is in long, so a large sum such as 4294967295
  // stays positive where long has 64 bits.
  v = static_cast<uint32_t>(add_sub_long(rec(n).level * 500L, static_cast<long>(v), ch));
}

void dollars(float& v, int n, int ch) {
  v = add_sub_float(static_cast<float>(rec(n).level) * 500.0f, v, ch);
}

// 0 becomes 1 and 1 becomes 0. A status of 2 becomes 1, which still shows as Dead, so such a
// player needs a second key to live.
void flip(int16_t& v) { v = static_cast<int16_t>(v < 1 ? v + 1 : v - 1); }

// One row of the editor: where it is, its label, its value, the help of line 24 and what
// Enter, Page Up and Page Down do on it.
struct PlayerRow {
  int row;
  bool right;
  const char* label;
  void (*value)(const user_base&);
  std::string (*help)(int n);
  void (*act)(int n, int ch);
};

// The order is the order of the arrow keys, left to right and then down. The quit row comes last
// and has neither value nor act, so the drawing and the key loop treat it apart.
const PlayerRow kPlayerRows[] = {
    {4, false, "Name", [](const user_base& u) { conio::cprintf(": %s ", shown(u.name).c_str()); },
     [](int) -> std::string { return "Press Enter to change name"; },
     [](int n, int) { chang_name(0, n); }},
    {4, true, "Alias", [](const user_base& u) { conio::cprintf(": %s ", shown(u.alias).c_str()); },
     [](int) -> std::string { return "Press Enter to change Alias"; },
     [](int n, int) { chang_name(1, n); }},
    {5, false, "Experience",
     [](const user_base& u) { conio::cprintf(": %ld ", static_cast<long>(u.experience)); },
     money_help,
     [](int n, int ch) {
       // Page Up past a million starts again at 0; experience the player earned above it
       // stays, and only Page Down lowers it.
       user_base& u = rec(n);
       // This test comes before the addition: 1,500,000 would otherwise be stepped up and then
       // fall to 0 by the check after it.
       if (ch == kPageUp && u.experience > kExperienceHigh) return;
       long v = add_sub_long(u.level * 500L, u.experience, ch);
       // On level 2 the step is 1000: 999,500 goes to 1,000,500 and so to 0, while 999,000 lands
       // on 1,000,000 and stays. A negative value read from the file becomes 0 on Enter as well.
       if ((ch == kPageUp && v > kExperienceHigh) || v < 0) v = 0;
       u.experience = static_cast<int32_t>(v);
     }},
    {5, true, "Level", [](const user_base& u) { conio::cprintf(": %d ", u.level); }, step_help,
     [](int n, int ch) {
       step(rec(n).level, ch, 12);
       // The reference level follows the edit, so a later change of jewel or sword returns to the
       // level chosen here and not to the one in the file.
       state.lev[n] = rec(n).level;
     }},
    {6, false, "Status",
     [](const user_base& u) { conio::cprintf(": %s ", u.status != 0 ? "Dead" : "Alive"); },
     toggle_help, [](int n, int) { flip(rec(n).status); }},
    {6, true, "Gender",
     [](const user_base& u) { conio::cprintf(": %s ", shown(u.gender).c_str()); }, toggle_help,
     [](int n, int) {
       user_base& u = rec(n);
       // Any text other than the male code, an empty one included, becomes the male code.
       copy_field(u.gender, field_text(u.gender) == "~*M" ? "~*F" : "~*M");
     }},
    {7, false, "Armors #", [](const user_base& u) { conio::cprintf(": %d ", u.armor); }, step_help,
     [](int n, int ch) { step(rec(n).armor, ch, 15); }},
    {7, true, "Weapon #", [](const user_base& u) { conio::cprintf(": %d ", u.weapon); }, step_help,
     [](int n, int ch) { step(rec(n).weapon, ch, 15); }},
    {8, false, "Gold on hand",
     [](const user_base& u) { conio::cprintf(": %lu ", static_cast<unsigned long>(u.money)); },
     money_help, [](int n, int ch) { gold(rec(n).money, n, ch); }},
    {8, true, "Gold in bank",
     [](const user_base& u) { conio::cprintf(": %lu ", static_cast<unsigned long>(u.bank)); },
     money_help, [](int n, int ch) { gold(rec(n).bank, n, ch); }},
    {9, false, "Cash on hand",
     [](const user_base& u) { conio::cprintf(": %.2f ", static_cast<double>(u.currency)); },
     money_help, [](int n, int ch) { dollars(rec(n).currency, n, ch); }},
    {9, true, "Cash in bank",
     [](const user_base& u) { conio::cprintf(": %.2f ", static_cast<double>(u.citybank)); },
     money_help, [](int n, int ch) { dollars(rec(n).citybank, n, ch); }},
    {10, false, "Hit points", [](const user_base& u) { conio::cprintf(": %d ", u.hitpt); },
     [](int) -> std::string { return "Enter resets to max"; },
     [](int n, int) { rec(n).hitpt = static_cast<int16_t>(rec(n).level * 30); }},
    {10, true, "User fights", [](const user_base& u) { conio::cprintf(": %d ", u.fights); },
     [](int) -> std::string { return "Enter resets to max"; },
     [](int n, int) { rec(n).fights = state.conf.fights_max; }},
    {11, false, "User role",
     [](const user_base& u) {
       conio::cprintf(": %s Games won %d", shown(u.role).c_str(), u.games_won);
     },
     toggle_help,
     [](int n, int ch) {
       user_base& u = rec(n);
       // Steps within 0 to 200; knighthoods earned beyond 200 stay until Page Down.
       int won = u.games_won;
       if (ch == kPageUp && won < 200) ++won;
       if (ch == kPageDown && won > 0) --won;
       u.games_won = static_cast<int16_t>(std::max(won, 0));
       // The title is worked out again on each of the three keys, so Enter alone brings a title in
       // line with the count.
       copy_field(u.role, title_after_knighthoods(u.games_won));
     }},
    {11, true, "Reset User", [](const user_base& u) { conio::cprintf(": %d ", u.date); },
     [](int) -> std::string {
       return "\"Enter\" resets user by toggling date to give him another time on today";
     },
     [](int n, int) {
       user_base& u = rec(n);
       // With today at 7, Enter on 7 gives 6 and the next Enter gives 7 again. The message appears
       // only on the way down, and the key that ends it is read here, so the editor loop never
       // sees it.
       if (u.date != state.today_date) {
         ++u.date;
         return;
       }
       --u.date;
       use_window(1, 24, 80, 24, kBlack, kLightGrey);
       conio::clrscr();
       conio::cprintf("%s is reset for today if he gets back on.", shown(u.alias).c_str());
       key_code();
     }},
    {12, false, "Jewel", [](const user_base& u) { conio::cputs(yes_no(u.jewel)); }, toggle_help,
     [](int n, int) {
       user_base& u = rec(n);
       if (u.jewel < 1) {
         ++u.jewel;
         // Jewel and sword exclude each other: setting one clears the other.
         u.sword = 0;
         fix_seen(n, 1);
       } else {
         --u.jewel;
         fix_seen(n, 0);
       }
       // Runs both when the jewel is set and when it is cleared, so the level 12 that came with a
       // sword does not outlive it.
       u.level = state.lev[n];
     }},
    {12, true, "Days off", [](const user_base& u) { conio::cprintf(": %d ", u.days_off); },
     [](int) -> std::string { return "Enter resets user to no days off as if he played today"; },
     [](int n, int) { rec(n).days_off = 0; }},
    {13, false, "Seen King", [](const user_base& u) { conio::cputs(yes_no(u.seen_king)); },
     [](int) -> std::string { return "Enter toggles"; },
     [](int n, int) { flip(rec(n).seen_king); }},
    {13, true, "Sword", [](const user_base& u) { conio::cputs(yes_no(u.sword)); }, toggle_help,
     [](int n, int) {
       user_base& u = rec(n);
       if (u.sword < 1) {
         ++u.sword;
         // Only the record gets level 12; state.lev keeps the earlier level, which is what
         // clearing the sword puts back.
         u.level = 12;
         fix_seen(n, 1);
         u.jewel = 0;
       } else {
         --u.sword;
         u.level = state.lev[n];
         fix_seen(n, 0);
       }
     }},
    {14, false, "Quit & save", nullptr,
     [](int) -> std::string { return "Quit and save changes to data base file"; }, nullptr},
};
// A row added or removed without changing kQuitRow would move the save key to another row, so the
// build stops here.
static_assert(std::size(kPlayerRows) == kQuitRow);

void draw_player(int n, int selected, bool player_changed) {
  use_window(1, 1, 80, 1, kWhite, kBlue);
  // A shorter number does not cover a longer one: User 0 drawn over User 10 would leave a digit
  // behind. The line is cleared only on a change of player.
  if (player_changed) conio::clrscr();
  conio::cprintf("                                   User %d", rec(n).user_num);
  for (int k = 1; k <= kQuitRow; ++k) {
    const PlayerRow& r = kPlayerRows[k - 1];
    const int left = r.right ? 41 : 1;
    conio::window(left, r.row, left + 11, r.row + 1);
    row_colours(k == selected);
    conio::cputs(r.label);
    // The quit row has no value function to call.
    if (r.value == nullptr) continue;
    use_window(left + 12, r.row, left + 39, r.row + 1, kWhite, kBlue);
    r.value(rec(n));
    // Wipes the rest of a longer old value, such as the last digit when 1000 becomes 500.
    conio::clreol();
  }
  show_help("Use up-dn arrows to select. Use right-left arrows to change users.                   ",
            kPlayerRows[selected - 1].help(n));
}

}  // namespace

std::string player_file() { return game_path("userbase.dat"); }

long add_sub_long(long amount, long num, int ch) {
  // A number already above the top is returned as it is, since taking the minimum would cut
  // 2,500,000 down to 2,000,000.
  if (ch == kPageUp) return num > kMoneyHigh ? num : std::min(num + amount, kMoneyHigh);
  if (ch == kPageDown) return std::max(num - amount, 0L);
  return num;
}

float add_sub_float(float amount, float num, int ch) {
  const float high = static_cast<float>(kMoneyHigh);
  if (ch == kPageUp) return num > high ? num : std::min(num + amount, high);
  if (ch == kPageDown) return std::max(num - amount, 0.0f);
  return num;
}

void fix_seen(int i, int code) {
  user_base& u = rec(i);
  if (code == 1) {
    u.seen_2 = u.seen_3 = u.seen_4 = u.seen_5 = 1;
    return;
  }
  u.seen_2 = state.hold2[i];
  u.seen_3 = state.hold3[i];
  u.seen_4 = state.hold4[i];
  // seen_5 has no reference copy, so it is cleared whatever the file held.
  u.seen_5 = 0;
}

int openfile() {
  const std::string path = player_file();
  std::string bytes;
  const bool read = read_whole_file(path, bytes);
  // The division drops a partial record at the end; a file shorter than one record counts as no
  // players.
  const size_t count = bytes.size() / user_base::kSize;
  if (!read || count == 0) {
    notice("\n\nNo users are playing  or " + path + " is missing");
    return 0;
  }
  // Both refusals come before state is touched, so the table and its copies stay as they were.
  if (count > static_cast<size_t>(kMaxPlayers)) {
    notice("\n\n" + path + " holds " + std::to_string(count) + " players; the editor takes " +
           std::to_string(kMaxPlayers) + " at most. The file is left as it is.");
    return 0;
  }
  state.user = decode_records<user_base>(bytes);
  state.user_cnt = static_cast<int>(count);
  note_players_read(bytes);
  // The copies are emptied first, because a second opening would otherwise append to them and
  // index n would give another player's values.
  state.lev.clear();
  state.hold2.clear();
  state.hold3.clear();
  state.hold4.clear();
  for (const user_base& u : state.user) {
    state.lev.push_back(u.level);
    state.hold2.push_back(u.seen_2);
    state.hold3.push_back(u.seen_3);
    state.hold4.push_back(u.seen_4);
  }
  return 1;
}

bool user_write() {
  // Only the players that were changed are put in; with none, the file stays untouched.
  if (changed_players() == 0) return true;
  const std::string path = player_file();
  const std::string bytes = players_to_write();
  std::string err;
  if (write_file_atomic(path, bytes, &err)) {
    // Reached only after the write succeeded, so after a failure the changes still count as
    // unsaved and the next attempt writes them.
    note_players_saved(bytes);
    return true;
  }
  notice(failed_save_text(path, err));
  return false;
}

void user_cfg() {
  GameLock lock;
  // The lock comes before the read, so the records cannot be loaded while the game holds it. The
  // lock object lives until this function returns, which covers the save too.
  if (!lock_game_dir(lock) || !openfile()) return;
  use_window(1, 1, 80, 25, kWhite, kBlue);
  conio::clrscr();
  int n = 0, selected = 1;
  bool player_changed = false;
  for (;;) {
    draw_player(n, selected, player_changed);
    const int c = key_code();
    const int before = n;
    // openfile guarantees at least one player, so the remainder is defined. With a single player
    // both arrows lead back to index 0 and nothing counts as changed.
    if (c == kRight) n = (n + 1) % state.user_cnt;
    if (c == kLeft) n = n == 0 ? state.user_cnt - 1 : n - 1;
    player_changed = n != before;
    // Row 21 gives 21 % 21 + 1 = 1, and row 20 gives 21.
    if (c == kDown) selected = selected % kQuitRow + 1;
    if (c == kUp) selected = selected == 1 ? kQuitRow : selected - 1;
    if (c == kEnter || c == kPageUp || c == kPageDown) {
      // A save that failed keeps the editor open, the changes in it, to be saved again.
      if (selected == kQuitRow) {
        // Page Up and Page Down save on this row just as Enter does. After a failure the loop
        // starts over, because the quit row has no act function to fall through to.
        if (user_write()) break;
        continue;
      }
      kPlayerRows[selected - 1].act(n, c);
    }
  }
  use_window(1, 1, 80, 25, kWhite, kBlue);
  conio::clrscr();
}

}  // namespace cfg
