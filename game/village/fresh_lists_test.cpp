// What a node shows of other players while several callers play at once is the player
// file as it is now: a player another node registered, or changed, a moment ago is there.
#include <gtest/gtest.h>

#include <functional>

#include "game/board/news_menu.h"
#include "game/core/player_chooser.h"
#include "game/testing/between_nodes.h"
#include "game/village/list_screen.h"

namespace {

using FreshLists = BetweenNodes;

TEST_F(FreshLists, ScreensOfOtherPlayersReadTheFileAfresh) {
  struct Case {
    const char* what;
    std::string keys;
    std::function<void()> screen;
    const char* shown;  // what only the fresh file has
  } cases[] = {
      {"the player list", " ", [] { data_read(); }, "Cyan"},
      {"the player chooser", "9\r ", [] { choose_player("pick ->", " ok?"); }, "(2 )Cyan"},
      {"another player's status", "2\ry ", [] { look_stats(); }, "Experience     : 777"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    caller.sent.clear();
    start({make_player("Ann", "~!Ann", 0), make_player("Bob", "~!Bob", 1)});
    // Another node registers Cy and saves him.
    other_node([](PlayerTable& p) {
      user_base cy = make_player("Cy", "~!Cyan", 2);
      cy.experience = 777;
      p.players.push_back(cy);
    });
    caller.push(c.keys);
    c.screen();
    EXPECT_NE(sent().find(c.shown), std::string::npos) << sent();
    caller.incoming.clear();
    release_record_stores();
  }
}

TEST_F(FreshLists, APlayerRemovedBeforeHisStatusIsShownIsNotShown) {
  start({make_player("Ann", "~!Ann", 0), make_player("Bob", "~!Bob", 1)});
  keys_around("1\r", "y ", [&] {
    other_node([](PlayerTable& p) { p.players.erase(p.players.begin() + p.find("Bob")); });
  });
  look_stats();
  EXPECT_NE(sent().find("That player is no longer in the game."), std::string::npos) << sent();
  EXPECT_EQ(sent().find("Stats for"), std::string::npos);
}

}  // namespace
