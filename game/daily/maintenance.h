// The daily maintenance of all players and the caller's arrival line in the daily log.
//
// On the first start-up of a new day (the statistics' day differs from today's day of
// the month) every player earns interest in both banks, counts the roll-over as a day
// away and, when dead, as a day dead; a player dead for more than three roll-overs lives
// again, and a player away for more than max_days_off roll-overs is removed. The caller
// himself is never removed: he is here. Then the daily log is cleared. On every start-up
// the caller's row of the log gets his arrival line; players with an index of 90 or more
// have no row and are not logged.
#pragma once

#include <string>
#include <vector>

#include "records/records.h"

// The arrival line of a player with `alias`: the alias filled up to 25 columns, the
// words arrived at, the time and the date. It leaves room in the 79 characters of a
// log row for the exit text; an alias with too many colour codes to fit keeps only its
// first one.
std::string arrival_line(const std::string& alias);

// The longest arrival line: a row holds 79 characters and " exit at hh:mmpm " follows.
constexpr size_t kArrivalMax = 79 - 17;

// A day's interest in both banks: a tenth of the village bank's gold and of the city
// bank's dollars, none for a balance of a thousand million or more.
void pay_interest(user_base& u);

// The roll-over of a whole table (the player file's, read under the lock while several
// callers play at once): the same for every player as on a new day's start-up, but the
// caller (`own`, his index, moved with the removals) and every player whose board name is
// in `awake` (on a node now) are never removed.
void roll_over_players(std::vector<user_base>& players, int& own,
                       const std::vector<std::string>& awake);

// The maintenance and the arrival line; always 0.
int zorv_maint();
