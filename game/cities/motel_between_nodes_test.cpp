// The motel's rooms while several callers play at once: a room another node's caller took
// a moment ago is taken.
#include <gtest/gtest.h>

#include "console/program_ended.h"
#include "game/cities/motel.h"
#include "game/testing/between_nodes.h"
#include "game/testing/city_session.h"

namespace {

using MotelBetweenNodes = BetweenNodes;

TEST_F(MotelBetweenNodes, ARoomTakenOnAnotherNodeMeanwhileIsTaken) {
  user_base ann = CityVisit::caller_record(1);
  start({ann, CityVisit::sleeper("~!Bob", 1, 1)});
  g.level_ = 1;
  keys_around("y", "12\r13\r ", [&] {
    // Bob, on another node, rents room 12 of the same city and leaves.
    other_node([](PlayerTable& p) { p.players[static_cast<size_t>(p.find("Sleeper 1"))].hotel = 12; });
  }, "Select room");
  EXPECT_THROW(get_room(), ProgramEnded);
  EXPECT_EQ(count("That room is taken. Please chose another."), 1u) << sent();
  EXPECT_EQ(cur().hotel, 13);
}

}  // namespace
