// The caller's status screen and the city line.
#include "game/village/status_screen.h"

#include <gtest/gtest.h>

#include "game/testing/session.h"
#include "records/field.h"

namespace {

// Stands for the blanks a printf width leaves: "1234" in %-10ld is followed by sp(6), "12" in
// %-28d by sp(26).
std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

const std::string kRule =
    "<*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*>";

// A plain caller (no colour sequences), so the screen reads as text; the door sends a
// line feed as LF CR.
class StatusScreen : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    caller_answers_ansi(false);
  }
  user_base bob() {
    auto u = make_player("Ann Smith", "~!Bob", 0);
    u.date = 7;
    // Level 2 makes the hit-point maximum 2 x 30 = 60, so this caller starts at full points and
    // nothing is lowered unless a test raises them.
    u.level = 2;
    u.hitpt = 60;
    return u;
  }
};

TEST_F(StatusScreen, EverythingInItsPlace) {
  auto u = bob();
  u.place_in = 3;
  u.experience = 1234;
  u.weapon = 2;
  u.armor = 3;
  u.money = 500;
  u.bank = 70000;
  u.currency = 12.5f;
  u.hitpt = 70;  // above 2 x 30: lowered, and saved so
  u.jewel = 1;
  u.cloak = 1;
  // Only the first item prints its count; the others print 1 for any count above zero, so the 2s
  // set below come out as "1 lamp" and "1 rope".
  u.item[0] = 2;
  u.item[1] = 2;
  u.item[3] = 2;
  copy_field(u.item1_[0], "grenade");
  copy_field(u.item1_[1], "lamp");
  // A name with a zero count: the count alone decides whether a line is printed.
  copy_field(u.item1_[2], "not held");
  copy_field(u.item1_[3], "rope");
  write_players({u});
  // A key for the opening screen, V for the status, a key to end it, then Q at the opening menu;
  // the village is never entered, so no pub bonus plays a part.
  keys(" v q");
  EXPECT_EQ(play(), 0);
  // Three item lines leave 7 - 3 = 4 line feeds before the closing prompt. Status is padded to 30
  // columns, hence 25 blanks after "Alive".
  const std::string want =
      "\f\n\r\n\r    Stats for Bob"
      "\n\r                          You are in  Chicago."
      "\n\r\n\r\n\r" +
      kRule + "     Experience     : 1234" + sp(6) + "\n\r    Weapons power  : 12" + sp(26) +
      "  Armor power     : 18"
      "\n\r    Gold on hand   : 500" +
      sp(25) +
      "  Gold in bank    : 70000"
      "\n\r    Money on hand  : 12.50" +
      sp(23) +
      "  Money in bank   : 0.00"
      "\n\r    Status         : Alive" +
      sp(25) +
      "Level           : 2"
      "\n\r    Weapon         : weapon 2" +
      sp(20) +
      "  Fights          : 15"
      "\n\r    Armor          : armor 3" +
      sp(21) +
      "  Hit points      : 60 of 60"
      "\n\r    Jewel          : Aquamarine" +
      sp(18) +
      "  Cloak           : True"
      "\n\r\n\r    Items"
      "\n\r 2 grenade\n\r 1 lamp\n\r 1 rope"
      "\n\r\n\r\n\r\n\rPress any key to continue";
  EXPECT_NE(sent().find(want), std::string::npos) << sent();
  // Read back after the visit, so this checks the record itself and not just the number on the
  // screen.
  EXPECT_EQ(players().at(0).hitpt, 60);
}

TEST_F(StatusScreen, NoJewelNoCloakNoItems) {
  auto u = bob();
  write_players({u});
  keys(" v q");
  EXPECT_EQ(play(), 0);
  // The jewel text is padded to 49 visible columns, colour code not counted: 21 for the label, 4
  // for "None", 24 blanks. With no items all 7 line feeds come before the prompt.
  const std::string want = "\n\r    Jewel          : None" + sp(24) +
                           "  Cloak           : False"
                           "\n\r\n\r    Items"
                           "\n\r\n\r\n\r\n\r\n\r\n\r\n\rPress any key to continue";
  EXPECT_NE(sent().find(want), std::string::npos) << sent();
}

TEST_F(StatusScreen, TheVaelbrandAtLevelTwelveAndAKnightsColours) {
  caller_answers_ansi(true);
  auto u = bob();
  u.level = 12;
  u.hitpt = 360;
  // The sword alone, with no jewel set, is enough to print a name on the jewel line; the name
  // itself follows from the level.
  u.sword = 1;
  u.status = 1;
  write_players({u});
  keys(" v q");
  EXPECT_EQ(play(), 0);
  // The nine letters are padded to 28 by 19 blanks, all in white, before the colour goes back to
  // green.
  EXPECT_NE(sent().find("\x1b[0;1;37;40m Vaelbrand" + sp(19) + "\x1b[0;32;40m"), std::string::npos);
  EXPECT_NE(sent().find("\x1b[0;31;40mDead" + sp(26)), std::string::npos);  // red
}

// The player directory (village *) shows the chosen player's own numbers: his hit-point
// maximum by his level, and his weapons and armor power without the viewer's pub bonuses.
TEST_F(StatusScreen, AnotherPlayersStatusIsHisOwn) {
  auto ann = make_player("Ann Smith", "~!Ann", 0);
  ann.date = 7;
  ann.money = 500;  // one ale: the viewer's weapons power bonus
  auto bob = make_player("Bob Jones", "~!Bob", 1);
  bob.date = 7;
  bob.level = 5;
  bob.hitpt = 100;
  bob.strength = 7;
  bob.weapon = 3;
  bob.defence = 4;
  bob.armor = 2;
  write_players({ann, bob});
  // The ale is drunk before the directory is opened, so the viewer's bonus is already in force
  // when Bob's numbers are worked out.
  keys(" ppd  r*1\ry  q ");
  EXPECT_EQ(play(), 0);
  // Cut at Bob's title so that nothing shown earlier in the visit can satisfy the checks.
  const std::string stats = sent().substr(sent().find("Stats for Bob"));
  // 7 x 3 = 21 and 4 x 2 = 8 with nothing added; the line end after the 8 rules out a longer
  // number.
  EXPECT_NE(stats.find("Weapons power  : 21" + sp(26) + "  Armor power     : 8\n\r"),
            std::string::npos)
      << stats;
  EXPECT_NE(stats.find("Level           : 5"), std::string::npos) << stats;
  EXPECT_NE(stats.find("Hit points      : 100 of 150"), std::string::npos) << stats;
}

TEST_F(StatusScreen, CityLineBothWays) {
  td.TDBaudRate = 2400;
  // The values -1 and 6 lie just outside the range 0 to 5. Only the form with `i` 0 has a line
  // feed in front and a full stop.
  struct {
    int where, i;
    const char* want;
  } cases[] = {
      {0, 0, "\n\rYou are in Village."},      {1, 0, "\n\rYou are in New York."},
      {5, 0, "\n\rYou are in Hollywood."},    {2, 1, "Detroit is waiting"},
      {4, 1, "Nashville is waiting"},         {6, 0, "\n\rYou are in an unknown place."},
      {-1, 1, "an unknown place is waiting"},
  };
  for (auto& c : cases) {
    // Each case is compared with the whole output, so what the last one sent must go first.
    caller.sent.clear();
    print_city(c.i ? "is waiting" : "You are in", c.where, c.i);
    EXPECT_EQ(sent(), c.want) << c.where;
  }
}

}  // namespace
