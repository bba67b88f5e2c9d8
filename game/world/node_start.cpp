#include "game/world/node_start.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "door/clock.h"
#include "door/door.h"
#include "game/board/caller_line.h"
#include "game/core/colour_text.h"
#include "game/core/fail.h"
#include "game/core/players.h"
#include "game/core/state.h"
#include "game/world/shared_change.h"
#include "records/game_lock.h"
#include "records/record_file.h"

namespace {

constexpr int kRefusalPauseMs = 3000;

NodeNote this_nodes_note() {
  NodeNote note;
  note.node = td.TDNode;
  note.at_once = td.players_at_once;
  note.pid = static_cast<long>(getpid());
  note.since = static_cast<long long>(clock_now().wall_seconds());
  note.name = td.TDUserName;
  note.place = "the opening screen";
  return note;
}

[[noreturn]] void turn_away(const std::string& text) {
  TDPrintf("%s", text.c_str());
  TDDelay(kRefusalPauseMs);
  end_program(0);
}

std::string who_is_on_lines(const std::vector<NodeNote>& on) {
  std::string lines;
  for (const NodeNote& n : on) {
    const std::string alias = n.alias.empty() ? n.name : strip_colour_codes(n.alias);
    lines += "\n  " + alias + " on node " + std::to_string(n.node);
  }
  return lines;
}

// The lock was not had in time: an editor of zorvcfg has the files, or nodes keep it busy.
[[noreturn]] void turn_away_busy() {
  LockHolder holder;
  // The file keeps the last holder's name after it let go: an editor counts only while its
  // process lives.
  if (read_lock_holder(game_dir(), holder) && holder.program == "zorvcfg" &&
      ::kill(static_cast<pid_t>(holder.pid), 0) == 0)
    turn_away(
        "\n\nZorv is being set up by the sysop right now.\nPlease come back in a few minutes.\n");
  turn_away("\n\nZorv is busy right now.\nPlease come back in a few minutes.\n");
}

}  // namespace

JoinCheck check_join(const std::vector<NodeNote>& on, const std::string& name, int at_once,
                     int slots) {
  // A note being rewritten at this moment reads as a slot number alone: it still counts as
  // a node on, but says nothing of its caller or its N.
  const auto unread = [](const NodeNote& n) { return n.pid == 0 && n.name.empty(); };
  for (const NodeNote& n : on)
    if (!unread(n) && n.at_once != at_once) return {JoinRefusal::other_at_once, n};
  for (const NodeNote& n : on)
    if (!unread(n) && same_player_name(n.name.substr(0, sizeof(user_base::name) - 1), name))
      return {JoinRefusal::same_player, n};
  if (static_cast<int>(on.size()) >= slots) return {JoinRefusal::full, {}};
  return {};
}

void join_the_game() {
  std::unique_ptr<NodeSlot>& slot = g.resources.slot;
  if (!slot) slot = std::make_unique<NodeSlot>();
  std::vector<NodeNote> on;
  JoinCheck check;
  int claim_error = 0;
  const ChangeResult result =
      change_shared_files(game_dir(), "a caller's start", [&](std::string& why) {
        on = nodes_on(game_dir());
        check = check_join(on, td.TDUserName, td.players_at_once, td.players_at_once);
        if (check.refusal != JoinRefusal::none) return true;
        // Nobody plays: a node killed in the middle of a rewrite left its temporary file.
        if (on.empty()) remove_stale_temporaries(game_dir());
        if (slot->claim(game_dir(), td.players_at_once, this_nodes_note(), claim_error))
          return true;
        if (claim_error == EWOULDBLOCK) {
          check.refusal = JoinRefusal::full;
          return true;
        }
        why = "cannot claim a node slot: " + std::string(std::strerror(claim_error));
        return false;
      });
  if (result == ChangeResult::busy) turn_away_busy();
  if (result == ChangeResult::failed) {
    const std::string why = claim_error != 0 ? std::strerror(claim_error) : std::strerror(errno);
    fatal_startup_error("\376 ERROR: cannot join the game in " +
                        (game_dir().empty() ? std::string(".") : game_dir()) + ": " + why +
                        "!\a\a\n");
  }
  switch (check.refusal) {
    case JoinRefusal::none:
      // Lines left for a caller whose node was killed before it could hand them over.
      deliver_lines_left_by_gone_callers();
      return;
    case JoinRefusal::full:
      turn_away("\n\nThe game is full: " + std::to_string(td.players_at_once) +
                " callers are playing right now." + who_is_on_lines(on) +
                "\nPlease come back in a few minutes.\n");
    case JoinRefusal::same_player:
      turn_away("\n\nYou are already playing on node " + std::to_string(check.other.node) + "\n");
    case JoinRefusal::other_at_once: turn_away_beside_other_number(check.other);
  }
}

void turn_away_beside_other_number(const NodeNote& other) {
  sysop_note("zorv: node " + std::to_string(td.TDNode) + " turned its caller away: node " +
             std::to_string(other.node) +
             " plays under PLAYERS_AT_ONCE=" + std::to_string(other.at_once) +
             ", this node under " + std::to_string(td.players_at_once));
  turn_away("\n\nSorry: the game is being set up; try again later\n");
}

void leave_the_game() {
  if (!g.resources.slot || !g.resources.slot->held()) return;
  // The alias as his slot showed it to the senders: the player table is gone by now.
  const std::string alias = g.resources.slot->note().alias;
  g.resources.slot->release();
  // Only now that nobody can send him another: what still waits for him becomes mail.
  deliver_waiting_lines_to_mail(alias);
}
