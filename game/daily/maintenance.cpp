/*
 * Applies the once-a-day changes to the players and writes the caller's row in the daily log.
 * zorv_maint works on the global state: on a changed day new_day rolls everyone over, removes the
 * marked players, finds the caller's index again and clears the log, and only then is the arrival
 * line stored under that index. roll_over_players does the same to a plain vector but leaves
 * statistics and log alone. Both share roll_over, so their rules agree.
 */
#include "game/daily/maintenance.h"

#include <cstring>
#include <vector>

#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/gold.h"
#include "game/core/player_status.h"
#include "game/core/players.h"
#include "game/core/state.h"
#include "records/field.h"

namespace {

constexpr uint32_t kNoInterestFrom = 1000000000u;
constexpr float kNoCityInterestFrom = 1000000000.0f;
constexpr int kDaysDeadToRevive = 3;

// One player's roll-over; true when he has been away too long.
bool roll_over(user_base& u) {
  pay_interest(u);
  if (status_of(u) == PlayerStatus::killed_today) ++u.days_dead;
  // Tested after the increment: days_dead goes 1, 2, 3, and the fourth roll-over makes it 4 and
  // revives.
  if (u.days_dead > kDaysDeadToRevive) {
    set_status(u, PlayerStatus::alive);
    u.days_dead = 0;
  }
  // Compared before the increment: with a limit of 15, a player at 15 stays and becomes 16, then
  // goes at the next roll-over.
  const bool away_too_long = u.days_off > g.conf.max_days_off;
  ++u.days_off;
  return away_too_long;
}

// Removes the marked players, reporting each step as "\n<left> <scan index>".
void remove_marked(std::vector<bool>& marked, int count) {
  int scan = 0;
  while (count > 0 && scan < g.user_cnt) {
    if (marked[static_cast<size_t>(scan)]) {
      del_user(scan);
      marked.erase(marked.begin() + scan);
      // The next player has moved into this slot, so step back to cancel the ++scan below.
      --scan;
      --count;
    }
    ++scan;
    TDPrintf("\n%d %d", count, scan);
  }
}

void new_day() {
  TDPrintf("\nFirst user of the day");
  ++g.ds.days_played;
  std::vector<bool> marked(static_cast<size_t>(g.user_cnt), false);
  int count = 0;
  for (int i = 0; i < g.user_cnt; ++i) {
    // roll_over stands first in the condition so that the caller's record is rolled over too.
    if (roll_over(user_rec(i)) && i != g.cur_user) {
      marked[static_cast<size_t>(i)] = true;
      ++count;
    }
  }
  remove_marked(marked, count);
  g.ds.yesterday_date = static_cast<int16_t>(g.now_date);
  g.cur_user = find_player(td.TDUserName);
  std::memset(g.ds.user_log, 0, sizeof g.ds.user_log);
  g.ds.users_on_today = 1;
}

std::string spaces_after(const std::string& alias) {
  // Colour codes take no columns, so mk_blank adds them back: "~!Bob" gives 25 + 2 - 5 = 22
  // spaces.
  const int n = 25 + mk_blank(alias) - static_cast<int>(alias.size());
  return std::string(static_cast<size_t>(n > 0 ? n : 0), ' ');
}

std::string full_arrival_line(const std::string& alias) {
  return alias + " " + spaces_after(alias) + "~=arrived at " + g.now_time + " " + g.all_date;
}

// The alias with every colour code after the first removed.
std::string first_colour_only(const std::string& alias) {
  if (alias.size() >= 2 && alias[0] == '~')
    return alias.substr(0, 2) + strip_colour_codes(alias.substr(2));
  return strip_colour_codes(alias);
}

}  // namespace

void roll_over_players(std::vector<user_base>& players, int& own,
                       const std::vector<std::string>& awake) {
  const auto is_awake = [&](const user_base& u) {
    for (const std::string& name : awake)
      if (same_player_name(field_text(u.name), name)) return true;
    return false;
  };
  std::vector<bool> marked(players.size(), false);
  for (size_t i = 0; i < players.size(); ++i)
    marked[i] = roll_over(players[i]) && static_cast<int>(i) != own && !is_awake(players[i]);
  std::vector<user_base> kept;
  // Stays -1 when own is no index in the table.
  int kept_own = -1;
  for (size_t i = 0; i < players.size(); ++i) {
    if (marked[i]) continue;
    if (static_cast<int>(i) == own) kept_own = static_cast<int>(kept.size());
    // Those after a removed player move up, and their numbers with them.
    if (kept.size() != i) players[i].user_num = static_cast<int16_t>(kept.size());
    kept.push_back(players[i]);
  }
  players = std::move(kept);
  own = kept_own;
}

void pay_interest(user_base& u) {
  // Whole-number division: 55 earns 5, and 9 earns nothing.
  if (u.bank < kNoInterestFrom) add_gold(u.bank, u.bank / 10);
  if (u.citybank < kNoCityInterestFrom)
    u.citybank = static_cast<float>(u.citybank + u.citybank / 10.0);
}

std::string arrival_line(const std::string& alias) {
  std::string line = full_arrival_line(alias);
  if (line.size() > kArrivalMax) line = full_arrival_line(first_colour_only(alias));
  if (line.size() > kArrivalMax) line.resize(kArrivalMax);
  return line;
}

int zorv_maint() {
  if (g.ds.yesterday_date != g.now_date) new_day();
  // Checked after new_day, which may have changed cur_user.
  if (g.cur_user < 0 || g.cur_user >= date_stats::kLogRows) return 0;
  const std::string alias = alias_of(cur());
  copy_field(g.ds.user_log[g.cur_user], date_stats::kLogWidth, arrival_line(alias));
  return 0;
}
