// A story set written with questry is one the game plays: copied in as item_01.dat, the
// game's own story-set loader reads the new place name where the street shows it (record
// 0 is the first place of New York's street), and a visit starts and ends on it.
#include <filesystem>

#include "console/conio.h"
#include "console/keys.h"
#include "ems/emssubr.h"
#include "game/hills/story_set.h"
#include "game/testing/session.h"
#include "questry/questry.h"
#include "records/field.h"

namespace {

class Playable : public Session {
 protected:
  void key(int code) { local.push_key(code); }
  void type_line(const std::string& text) {
    local.push_text(text);
    key(console::key::Enter);
  }
  // questry in the game directory, as a sysop runs it there on a copy of the story set.
  Outcome run_questry() {
    Outcome o = load_questry();
    if (o.code == 0) o = edit_questry();
    conio::reset();
    return o;
  }
};

TEST_F(Playable, ASavedStorySetCopiedInIsPlayed) {
  write_story_set("item_02.dat", 49);
  std::filesystem::copy_file(dir_ + "item_02.dat", dir_ + "questry.dat");
  // Record 0: a new place name; record 4 (Hollywood's first place): a new price.
  using namespace console::key;
  for (int code : {Down, Enter, int{'P'}, int{'Y'}}) key(code);
  type_line("The Brass Lantern");
  for (int code : {int{'Q'}, Right, Right, Right, Right, Enter, int{'C'}, int{'Y'}}) key(code);
  type_line("42.5");
  for (int code : {int{'Q'}, Down, Enter}) key(code);
  const Outcome o = run_questry();
  ASSERT_EQ(o.code, 0) << o.message;

  std::filesystem::copy_file(dir_ + "questry.dat", dir_ + "item_01.dat",
                             std::filesystem::copy_options::overwrite_existing);
  for (int ems : {1, 0}) {
    SCOPED_TRACE(ems);
    reset_program_state();
    ems_state_reset();
    g.conf = conf;
    g.ems = ems && etinit(et1) == 0;
    g.user_cnt = 1;
    g.cur_user = 0;
    user_rec(0) = make_player("Ann Smith", "~!Bob", 0);
    open_game();
    ASSERT_EQ(g.item_size, 49);
    EXPECT_EQ(field_text(game_rec(0).placename), "The Brass Lantern");
    EXPECT_EQ(game_rec(4).amt_item, 42.5f);
    for (int k = 1; k < 49; ++k)
      EXPECT_EQ(field_text(game_rec(k).placename),
                field_text(make_story_record(k, "item_02").placename))
          << k;
    if (g.ems) etclose(et1);
  }
  // A whole visit starts on it and ends as usual.
  start_new_visit();
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  keys(" p q ");
  EXPECT_EQ(play(), 0);
  EXPECT_NE(sent().find("You find some shade under a tree"), std::string::npos);
}

}  // namespace
