// One reset puts every program-wide state of zorv back to its start.
#include "game/core/state.h"

#include <gtest/gtest.h>

#include "console/ui.h"
#include "door/state.h"
#include "ems/driver.h"
#include "ems/emssubr.h"
#include "game/core/game_in_use.h"
#include "game/core/random.h"
#include "game/testing/session.h"

namespace {

using ProgramState = Session;

TEST_F(ProgramState, AResetAfterAVisitLeavesEveryStructAsAFreshOne) {
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  press_key();
  menu("p");
  menu("y");
  press_key();
  menu("q");
  EXPECT_EQ(play({"door.cfg", "99"}), 0);  // with a command line of more than one word
  zrand();
  take_game_lock();  // a lock still held when the reset comes
  ASSERT_TRUE(game_lock_held());
  ASSERT_NE(td.arguments.size(), 0u);
  ASSERT_NE(g.user_cnt, 0);

  console::Backend* kept = ui.backend;  // the local screen's backend stays
  reset_program_state();

  EXPECT_TRUE(g == GameState{});
  EXPECT_FALSE(game_lock_held());
  EXPECT_TRUE(td == DoorState{});
  EXPECT_TRUE(ems_globals == EmsState{});
  UIState fresh_ui;
  fresh_ui.backend = kept;
  fresh_ui.dirty = true;  // the kept backend draws the fresh screen
  EXPECT_TRUE(ui == fresh_ui);
  EXPECT_EQ(emm::driver().open_handles(), 0);
  EXPECT_FALSE(program_ending());
}

}  // namespace
