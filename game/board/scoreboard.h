// The web scoreboard: the ranked player list of the bulletins as one HTML5 page.
//
// Written at exit beside the two bulletins (bull.html in the ANSI bulletin's directory,
// or the door configuration's SCOREBOARD=PATH; SCOREBOARD=NONE turns it off). The page
// is self-contained: no script and no outside resource, so a sysop can copy it anywhere.
// Aliases and titles keep their colour codes as coloured spans; every text is escaped.
#pragma once

#include <string>
#include <vector>

#include "records/node_slots.h"

// The page for the ranked rows of g.list (sort_list has run): the board's name and the
// date in the heading, then one table row per player in the bulletins' columns.
std::string scoreboard_html(const std::string& board_name, const std::string& date);

// The page's section of who is on now, one row per held slot (alias, node, place, since
// when), for a game where several callers play at once; scoreboard_html puts it under the
// ranking then. Nobody on: a line that says so.
std::string who_is_on_html(const std::vector<NodeNote>& on);

// The time of day of `since` (seconds since 1970) as the page shows it, "14:05".
std::string since_text(long long since);

// CP437 text with colour codes as HTML: characters as UTF-8, escaped, and each colour
// code opening a span of its PC colour.
std::string colour_text_html(const std::string& text);

// Where the page goes: empty when it is turned off.
std::string scoreboard_path();

// Writes the page atomically at scoreboard_path(); a failure is reported to the sysop
// and the exit goes on (the page is an extra, never a reason to lose the statistics).
void write_scoreboard();
