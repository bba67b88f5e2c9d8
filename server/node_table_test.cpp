/*
 * Follows three nodes through one sequence of claims, starts and ends, so the later checks depend
 * on the calls before them.
 */
#include "server/node_table.h"

#include <gtest/gtest.h>

namespace {

TEST(NodeTable, NodesAreClaimedLowestFirstUpToNAndFreedByTheirDoorsEnd) {
  NodeTable nodes(3);
  EXPECT_EQ(nodes.claim("Ann", "a"), 1);
  EXPECT_EQ(nodes.claim("Bob", "b"), 2);
  EXPECT_EQ(nodes.claim("Cid", "c"), 3);
  EXPECT_EQ(nodes.claim("Dee", "d"), 0) << "never a node past N";
  nodes.started(1, 101);
  nodes.started(2, 102);
  nodes.release(3);  // its door did not start
  EXPECT_EQ(nodes.pids(), (std::vector<pid_t>{101, 102}));

  EXPECT_FALSE(nodes.ended(999)) << "not a door's process";
  auto ended = nodes.ended(101);
  ASSERT_TRUE(ended);
  EXPECT_EQ(ended->first, 1);
  EXPECT_EQ(ended->second.account, "Ann");
  EXPECT_EQ(ended->second.address, "a");
  // Node 1 ended and node 3 was released, which leaves only Bob on node 2.
  EXPECT_EQ(nodes.held(), 1);
  EXPECT_EQ(nodes.claim("Dee", "d"), 1) << "the freed node is the lowest";
  // Node 2 is still Bob's, so the next free one is 3.
  EXPECT_EQ(nodes.claim("Eve", "e"), 3);
  EXPECT_EQ(nodes.held(), 3);
}

}  // namespace
