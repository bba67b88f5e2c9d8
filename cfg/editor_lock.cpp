#include "cfg/editor_lock.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "cfg/screen_areas.h"
#include "cfg/state.h"
#include "console/word_wrap.h"
#include "records/node_slots.h"

namespace cfg {

namespace {

// Who holds the lock of `dir`, as its holder wrote it in the lock file.
std::string held_by(const std::string& dir) {
  constexpr const char* kAfter = " Edit again when it has ended.";
  LockHolder holder;
  if (!read_lock_holder(dir, holder))
    return std::string("Zorv is running in this game directory.") + kAfter;
  const std::string process = " (process " + std::to_string(holder.pid) + ")";
  if (holder.program == "zorv")
    return "Zorv" + process + " is running in this game directory." + kAfter;
  if (holder.program == "zorvcfg")
    return "Another zorvcfg" + process + " is editing this game directory." + kAfter;
  return holder.program + process + " is using this game directory." + kAfter;
}

// An alias as the caller sees it: a '~' and the character after it set a colour.
std::string without_colour_codes(const std::string& alias) {
  std::string out;
  for (size_t i = 0; i < alias.size(); ++i)
    if (alias[i] == '~')
      ++i;
    else
      out += alias[i];
  return out;
}

// "Ann on node 2 (Village)": who plays on a held slot, as far as its note says.
std::string node_caller(const NodeNote& on) {
  std::string who = without_colour_codes(on.alias);
  if (who.empty()) who = on.name;
  if (on.node == 0 && on.pid == 0 && who.empty())  // a slot being claimed: no note yet
    return "a caller on slot " + std::to_string(on.slot);
  if (who.empty()) who = "a caller";
  std::string text = who + " on node " + std::to_string(on.node);
  if (!on.place.empty()) text += " (" + on.place + ")";
  return text;
}

// ", and 3 more": the callers a refusal had no room to name.
std::string and_more(size_t count) {
  return count ? ", and " + std::to_string(count) + " more" : "";
}

// The rows `text` takes in the prompt area.
int rows_of(const std::string& text) {
  const std::string rows = console::wrap_words(text, 80);
  int count = 1;
  for (size_t at = rows.find("\r\n"); at != std::string::npos; at = rows.find("\r\n", at + 1))
    ++count;
  return count;
}

// The refusal while nodes play: as many callers as the four rows of the prompt area hold,
// then how many more there are. A short one stands on the last two rows, as the other
// refusals do; a long one takes the rows above.
std::string nodes_playing(const std::vector<NodeNote>& on) {
  constexpr int kRows = 4;
  constexpr const char* kAfter = ". Edit again when nobody plays.";
  const std::string head =
      on.size() == 1 ? "A caller is playing in this game directory: "
                     : std::to_string(on.size()) + " callers are playing in this game directory: ";
  std::string names = node_caller(on[0]);
  size_t named = 1;
  for (; named < on.size(); ++named) {
    const std::string longer = names + ", " + node_caller(on[named]);
    if (rows_of(head + longer + and_more(on.size() - named - 1) + kAfter) > kRows) break;
    names = longer;
  }
  const std::string text = head + names + and_more(on.size() - named) + kAfter;
  return std::string(std::max(kRows - rows_of(text), 0), '\n') + text;
}

}  // namespace

bool lock_game_dir(GameLock& lock) {
  const std::string dir(field_text(state.conf.zorv_path));
  if (lock.try_acquire(dir)) {
    // Where several callers play at once a node holds the lock only while it changes the
    // files, and it claims its slot under the lock: with the lock held, no node starts.
    const std::vector<NodeNote> on = nodes_on(dir);
    if (!on.empty()) {
      lock.release();
      notice(nodes_playing(on));
      return false;
    }
    lock.tell_holder("zorvcfg");
    return true;
  }
  const int error = errno;
  // The lock file opened and only the lock itself was refused: zorv or an editor holds it.
  const std::string path = game_lock_path(dir);
  if (error == EWOULDBLOCK) {
    notice("\n\n" + held_by(dir));
  } else {
    // A lock file that is not there could not be created: there is none to open.
    const int why = Env::current().exists(path) ? error : ENOENT;
    notice("\n\nThe lock file " + path + " cannot be made: " + std::strerror(why));
  }
  return false;
}

}  // namespace cfg
