/*
 * Turns the notes of the node registry into lines of text: one function picks the notes worth
 * showing, the other words each and leaves out a place or time that is not set.
 */
#include "game/world/who_is_on.h"

#include <cstdio>
#include <ctime>

#include "game/core/state.h"

namespace {

std::string clock_time(long long since) {
  const std::time_t t = static_cast<std::time_t>(since);
  std::tm local{};
  localtime_r(&t, &local);
  // Hours 0 and 12 both show as 12; 15 shows as 3.
  const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
  char out[16];
  std::snprintf(out, sizeof out, "%2d:%02d%s", hour, local.tm_min,
                local.tm_hour < 12 ? "am" : "pm");
  return out;
}

}  // namespace

std::string who_is_on_line(const NodeNote& note) {
  const std::string who = !note.alias.empty() ? note.alias : "~!" + note.name;
  std::string line = "  " + who + "~! on node " + std::to_string(note.node);
  if (!note.place.empty()) line += ", " + note.place;
  if (note.since > 0) line += " since " + clock_time(note.since);
  return line;
}

std::vector<std::string> who_is_on_lines() {
  std::vector<std::string> lines;
  // A note with neither pid nor name is a held slot that says nothing of its caller, so it gets no
  // line.
  for (const NodeNote& note : nodes_on(game_dir()))
    if (note.pid != 0 || !note.name.empty()) lines.push_back(who_is_on_line(note));
  return lines;
}
