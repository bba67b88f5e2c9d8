// Who is awake and whom a node attacks, from the held slots of the node registry.
#include "game/world/awake.h"

#include <gtest/gtest.h>

#include "game/testing/between_nodes.h"
#include "records/game_lock.h"

namespace {

using Awake = BetweenNodes;

TEST_F(Awake, HeldSlotsOtherThanOursNameWhoIsAwakeAndWhoIsAttacked) {
  start({make_player("Ann", "~!Ann", 0), make_player("Bob", "~!Bob", 1)});
  EXPECT_FALSE(is_awake("Ann")) << "this node's own caller is not counted";
  EXPECT_FALSE(is_awake("Bob"));
  // One slot carries both facts, Bob as its caller and Cy as its target, so the checks below show
  // that is_awake looks only at the name and under_attack only at the target.
  node_of("Bob", "Cy");
  EXPECT_TRUE(is_awake("Bob"));
  EXPECT_TRUE(is_awake("BOB")) << "names compared as registration stores them";
  EXPECT_FALSE(is_awake("Cy"));
  EXPECT_TRUE(under_attack("Cy"));
  EXPECT_FALSE(under_attack("Bob"));
  let_go();
  EXPECT_FALSE(is_awake("Bob")) << "a slot let go counts no more";
  EXPECT_FALSE(under_attack("Cy"));
}

TEST_F(Awake, ASleeperIsClaimedByOneNodeOnly) {
  struct Case {
    const char* what;
    const char* other_name;    // another node's caller, or none
    const char* other_target;  // whom he attacks
    SleeperClaim claim;
  } cases[] = {
      {"nobody else", nullptr, "", SleeperClaim::claimed},
      {"another node attacks someone else", "Bob", "Dan", SleeperClaim::claimed},
      {"another node attacks him", "Bob", "Cy", SleeperClaim::taken},
      {"he is awake", "Cy", "", SleeperClaim::awake},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start({make_player("Ann", "~!Ann", 0), make_player("Cy", "~!Cy", 1)});
    if (c.other_name) node_of(c.other_name, c.other_target);
    // The claim tests for awake, then for taken, and returns from either before set_target runs,
    // so only a claimed case changes the note checked next.
    EXPECT_EQ(claim_sleeper("Cy"), c.claim);
    const bool claimed = c.claim == SleeperClaim::claimed;
    EXPECT_EQ(g.resources.slot->note().target, claimed ? "Cy" : "");
    // What the other nodes read in this node's slot.
    std::string read_target = "(none)";
    // Reads the registry as another node would, not the slot object's own note. The "(none)" start
    // matches neither expected value, so a slot missing from the registry fails the check.
    for (const NodeNote& n : nodes_on(game_dir()))
      if (n.slot == g.resources.slot->note().slot) read_target = n.target;
    EXPECT_EQ(read_target, claimed ? "Cy" : "");
    release_sleeper();
    EXPECT_EQ(g.resources.slot->note().target, "");
    // A release blanks this node's target alone: in the third case Bob's slot must still name Cy
    // afterwards.
    for (const NodeNote& n : nodes_on(game_dir()))
      EXPECT_EQ(n.target, n.slot == g.resources.slot->note().slot ? "" : c.other_target) << n.slot;
    let_go();
  }
}

TEST_F(Awake, ABusyLockClaimsNobody) {
  start({make_player("Ann", "~!Ann", 0), make_player("Cy", "~!Cy", 1)});
  GameLock held;
  ASSERT_TRUE(held.try_acquire(game_dir()));
  testing::internal::CaptureStderr();
  // With the lock held above, the shared change does not come back as done, and that result is
  // tested before the local claim value, which starts out as claimed.
  EXPECT_EQ(claim_sleeper("Cy"), SleeperClaim::busy);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(g.resources.slot->note().target, "");
}

}  // namespace
