#include "server/node_files.h"

#include <gtest/gtest.h>

namespace {

// The node's door file is the board's five lines and the settings the caller chose.
TEST(NodeFiles, TheDoorFileAsksForPlainTextOnlyWhenTheCallerDid) {
  NodeCaller caller{3, 8, "Raven", 1, false};
  const std::string plain = door_cfg_text("/games/zorv/", caller);
  EXPECT_EQ(plain.find("/games/zorv/nodes/3/\n"), 7u) << plain;
  EXPECT_NE(plain.find("PLAYERS_AT_ONCE=8\n"), std::string::npos);
  EXPECT_EQ(plain.find("ACCESSIBLE"), std::string::npos);
  caller.accessible = true;
  EXPECT_EQ(door_cfg_text("/games/zorv/", caller), plain + "ACCESSIBLE=YES\n");
}

}  // namespace
