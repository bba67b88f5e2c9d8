/*
 * Splits userbase.dat into whole records and leftover bytes, and writes both back in that order,
 * so reading and rewriting keeps a partial record at the end.
 */
#include "game/world/player_table.h"

#include <cerrno>
#include <cstring>

#include "game/core/players.h"
#include "records/env.h"
#include "records/field.h"
#include "records/record_file.h"

namespace {
std::string player_file(const std::string& dir) { return dir + "userbase.dat"; }
}  // namespace

int PlayerTable::find(const std::string& name) const {
  for (size_t i = 0; i < players.size(); ++i)
    if (same_player_name(field_text(players[i].name), name)) return static_cast<int>(i);
  return -1;
}

bool read_player_table(const std::string& dir, PlayerTable& table, std::string& why) {
  std::string bytes;
  const int error = Env::current().read_file(player_file(dir), bytes);
  // A missing file goes on as no bytes, which gives no players and an empty tail. Other errors
  // return before the table is touched.
  if (error == ENOENT)
    bytes.clear();
  else if (error != 0) {
    why = player_file(dir) + ": " + std::strerror(error);
    return false;
  }
  table.players = decode_records<user_base>(bytes);
  table.tail = partial_record<user_base>(bytes);
  return true;
}

bool write_player_table(const std::string& dir, PlayerTable& table, std::string& why) {
  // Done before encoding, so a change may add or remove records without renumbering them itself.
  for (size_t i = 0; i < table.players.size(); ++i)
    table.players[i].user_num = static_cast<int16_t>(i);
  std::string err;
  if (write_file_atomic(player_file(dir),
                        encode_records(table.players.data(), table.players.size()) + table.tail,
                        &err))
    return true;
  why = player_file(dir) + ": " + err;
  return false;
}
