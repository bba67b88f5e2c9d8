// A fixture for the communications while several callers play at once: Comms under
// PLAYERS_AT_ONCE=8, with the other callers' nodes stood in for by the slots they hold and
// by what they write to the files.
#pragma once

#include <memory>
#include <string>

#include "game/testing/comms_call.h"
#include "records/field.h"
#include "records/node_slots.h"

class AtOnceComms : public Comms {
 public:
  void SetUp() override {
    Comms::SetUp();
    td.players_at_once = 8;
    // The player file holds the table, as other nodes read it afresh.
    write_players({rec(0), rec(1), rec(2)});
    as_player(0);
  }
  // From now on the calls are made by player `i`'s node.
  void as_player(int i) {
    g.cur_user = i;
    td.TDUserName = std::string(field_text(rec(i).name));
  }
  // Player `i` is on node `node`, in `place`: the slot his node holds.
  std::unique_ptr<NodeSlot> on_node(int i, int node, const std::string& place = "the village") {
    NodeNote note;
    note.node = node;
    note.at_once = 8;
    note.since = 1773000000;
    note.name = std::string(field_text(rec(i).name));
    note.alias = std::string(field_text(rec(i).alias));
    note.place = place;
    auto slot = std::make_unique<NodeSlot>();
    int err = 0;
    EXPECT_TRUE(slot->claim(game_dir(), 8, note, err)) << err;
    return slot;
  }
};
