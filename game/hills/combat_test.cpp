// The fight rules as pure functions, and one encounter of fight() called directly.
#include "game/hills/combat.h"

#include <gtest/gtest.h>

#include "game/core/gold.h"
#include "game/testing/quest_call.h"
#include "records/record_samples.h"

namespace {

// ---- The rules ------------------------------------------------------------------------

TEST(MonsterReward, BandsAtTheirEdgesForEachFightsPerDay) {
  // At level 3 the bands end at 4 x 3 = 12 and 8 x 3 = 24, and both limits still belong to the
  // lower band, so each row is tried at 12, 13, 24 and 25. In the row for 10, going from 12 to 13
  // leaves the gold at 320 x 3 = 960 and raises only the experience, from 480 to 600.
  struct {
    int fights_max, level, toughness;
    std::int32_t gold, exp;
  } cases[] = {
      {10, 3, 12, 960, 480},  {10, 3, 13, 960, 600},     {10, 3, 24, 960, 600},
      {10, 3, 25, 1200, 720}, {15, 3, 12, 642, 330},     {15, 3, 13, 720, 408},
      {15, 3, 24, 720, 408},  {15, 3, 25, 810, 480},     {20, 3, 12, 480, 240},
      {20, 3, 13, 540, 300},  {20, 3, 24, 540, 300},     {20, 3, 25, 600, 360},
      {15, 1, 2, 214, 110},   {15, 12, 144, 3240, 1920},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fights_max << " L" << c.level << " T" << c.toughness);
    const Reward r = monster_reward(c.fights_max, c.level, c.toughness);
    EXPECT_EQ(r.gold, c.gold);
    EXPECT_EQ(r.exp, c.exp);
  }
}

TEST(MonsterReward, EveryFightsPerDayTheSetUpOffersPays) {
  // zorvcfg steps through 15, 20 and 25; 25 pays four fifths of 20 a fight, so a day of
  // fights is worth about what a day of 20 is.
  struct {
    // At level 3 and toughness 12, 25 fights at 384 gold and 20 fights at 480 both come to 9600.
    int fights_max, level, toughness;
    std::int32_t gold, exp;
  } cases[] = {
      {25, 3, 12, 384, 192}, {25, 3, 13, 432, 240}, {25, 3, 25, 480, 288},
      {15, 1, 2, 214, 110},  {20, 1, 2, 160, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fights_max << " L" << c.level << " T" << c.toughness);
    // A value maps to itself only while it has a row of its own; otherwise the nearest row would
    // pay in its place.
    EXPECT_EQ(reward_fights_of(c.fights_max), c.fights_max);
    const Reward r = monster_reward(c.fights_max, c.level, c.toughness);
    EXPECT_EQ(r.gold, c.gold);
    EXPECT_EQ(r.exp, c.exp);
  }
}

// The rows lie 5 apart, so no whole number is equally far from two of them: 12 is 2 from 10 and 3
// from 15, and 13 the other way round. Zero and negative values fall to the first row, and
// anything above 25 to the last.
TEST(MonsterReward, OtherFightsPerDayPayAsTheNearestThatHasARow) {
  struct {
    int fights_max, read_as;
  } cases[] = {{5, 10},  {0, 10},  {-3, 10}, {7, 10},  {12, 10},
               {13, 15}, {18, 20}, {23, 25}, {30, 25}, {32767, 25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fights_max);
    EXPECT_EQ(reward_fights_of(c.fights_max), c.read_as);
    // Toughness 30 at level 4 lies between 16 and 32, so these compare the middle band of each
    // row.
    const Reward r = monster_reward(c.fights_max, 4, 30);
    const Reward nearest = monster_reward(c.read_as, 4, 30);
    EXPECT_GT(r.gold, 0);
    EXPECT_EQ(r.gold, nearest.gold);
    EXPECT_EQ(r.exp, nearest.exp);
  }
}

TEST(EncounterDraw, RangesFromThreeToTwoPastTheCount) {
  EXPECT_EQ(encounter_draw(0, 12), 3);
  EXPECT_EQ(encounter_draw(11, 12), 14);
  // The remainder wraps at the count: 11 gives the highest draw, 14, and 12 starts again at 3.
  EXPECT_EQ(encounter_draw(12, 12), 3);
  EXPECT_EQ(encounter_draw(32767, 12), 32767 % 12 + 3);
  EXPECT_EQ(encounter_of(3, 12), Encounter::monster);
  EXPECT_EQ(encounter_of(11, 12), Encounter::monster);
  EXPECT_EQ(encounter_of(12, 12), Encounter::king);
  EXPECT_EQ(encounter_of(13, 12), Encounter::jewel_keeper);
  EXPECT_EQ(encounter_of(14, 12), Encounter::magician);
  // With four records only index 3 is left for a monster, because 4 is already the king; this is
  // why kFewestMonsters is 4.
  EXPECT_EQ(encounter_of(3, 4), Encounter::monster);
  EXPECT_EQ(encounter_of(4, 4), Encounter::king);
}

FightSides sides(int st, int def, int hp, int mst, int mdef, int mhp) {
  FightSides s;
  // Equal values mean that no grenade is active: attack_exchange takes the attack value whole only
  // when you_st is above base_st.
  s.base_st = s.you_st = st;
  s.you_def = def;
  s.you_hp = hp;
  s.mon_st = mst;
  s.mon_def = mdef;
  s.mon_hp = mhp;
  return s;
}

TEST(AttackExchange, TheBlowsOfBothSides) {
  FightSides s = sides(12, 6, 60, 10, 3, 100);
  // The middle two numbers serve the player's blow (n[2] for his attack, n[1] against the
  // monster's defence), the outer two the monster's (n[0] for its strength, n[3] against the
  // player's defence).
  const int n[4] = {4, 2, 3, 1};
  const Exchange e = attack_exchange(s, n);
  EXPECT_EQ(e.you, 3 * 12 - 2 * 3);
  EXPECT_TRUE(e.monster_struck);
  EXPECT_EQ(e.mons, 4 * 10 - 1 * 6);
  EXPECT_EQ(s.mon_hp, 100 - 30);
  EXPECT_EQ(s.you_hp, 60 - 34);
}

TEST(AttackExchange, NoThirdNumberMissesUnlessAGrenadeIsActive) {
  for (int n1 = 0; n1 < 5; ++n1) {
    FightSides s = sides(90, 6, 60, 1, 0, 100);
    // With n[2] at 0 the attack of 90 counts for nothing, and the monster's defence of 0 keeps
    // n[1] from mattering either.
    const int n[4] = {0, n1, 0, 0};
    EXPECT_EQ(attack_exchange(s, n).you, 0) << n1;
    EXPECT_EQ(s.mon_hp, 100);
  }
  FightSides s = sides(6, 6, 30, 1, 5, 1000);
  // Level 2 makes the attack value 200, above the base of 6, so the four numbers and the monster's
  // defence no longer touch the player's blow.
  throw_grenade(s, 2);
  const int none[4] = {0, 4, 0, 0};
  EXPECT_EQ(attack_exchange(s, none).you, 200);
  // Later plain attacks of the same encounter hit as hard.
  EXPECT_EQ(attack_exchange(s, none).you, 200);
  EXPECT_EQ(s.mon_hp, 600);
}

TEST(AttackExchange, AGrenadeBelowThePlayersOwnAttackIsAPlainAttack) {
  FightSides s = sides(150, 6, 30, 1, 5, 1000);
  // The attack value is replaced even when that lowers it, while base_st stays at 150. The blow is
  // therefore multiplied and reduced like a plain one: 2 x 100 - 1 x 5 = 195.
  throw_grenade(s, 1);  // 100, not above 150
  const int n[4] = {0, 1, 2, 0};
  EXPECT_EQ(attack_exchange(s, n).you, 2 * 100 - 5);
}

TEST(AttackExchange, NothingBelowZeroAndADeadMonsterDoesNotStrike) {
  FightSides s = sides(6, 6, 5, 50, 40, 10);
  // The player's blow is 1 x 6 - 4 x 40, which is raised to 0. The monster's is 1 x 50 - 0 x 6 =
  // 50 against 5 hit points: the exchange reports the full 50, and only the hit points stop at 0.
  const int weak[4] = {1, 4, 1, 0};
  const Exchange e = attack_exchange(s, weak);
  EXPECT_EQ(e.you, 0);
  EXPECT_EQ(e.mons, 50);
  EXPECT_EQ(s.you_hp, 0);  // never below 0
  FightSides t = sides(60, 6, 30, 50, 0, 10);
  // The blow of 4 x 60 = 240 kills first; had the monster struck, its 4 x 50 = 200 would show in
  // the player's hit points.
  const int strong[4] = {4, 0, 4, 0};
  const Exchange k = attack_exchange(t, strong);
  EXPECT_EQ(t.mon_hp, 0);
  EXPECT_FALSE(k.monster_struck);
  EXPECT_EQ(t.you_hp, 30);
}

TEST(RunDamage, RemainderByFiveTimesTheLevel) {
  EXPECT_EQ(run_damage(0, 3), 0);
  // At level 3 the divisor is 15, so the worst blow is 14 and a draw of 15 is an unhurt escape
  // again.
  EXPECT_EQ(run_damage(15, 3), 0);
  EXPECT_EQ(run_damage(14, 3), 14);
  EXPECT_EQ(run_damage(32767, 1), 32767 % 5);
}

// Penniless means that both purse and bank are empty: a single coin in either drops the gift at
// level 3 from 3000 to 750, even with a weapon below the level.
TEST(KingGift, ByPurseAndWeapon) {
  user_base u = sample_player("A", "~!A", 0);
  struct {
    std::uint32_t money, bank;
    int16_t weapon;
    int level;
    std::int32_t gift;
  } cases[] = {
      {0, 0, 2, 3, 3000}, {0, 0, 3, 3, 1500}, {0, 0, 4, 3, 1500},
      {1, 0, 1, 3, 750},  {0, 1, 1, 3, 750},
  };
  for (const auto& c : cases) {
    u.money = c.money;
    u.bank = c.bank;
    u.weapon = c.weapon;
    EXPECT_EQ(king_gift(u, c.level), c.gift) << c.money << " " << c.bank << " " << c.weapon;
  }
}

// ---- One encounter ----------------------------------------------------------------------

using Fight = QuestCall;

TEST_F(Fight, NoFightsLeftSendsHomeBeforeAnyDraw) {
  rec().fights = 0;
  keys(" ");
  fight();
  EXPECT_TRUE(said("You decide you are too tired to go on. You will wait till tomorow."));
  EXPECT_EQ(random.seeds, 0);
}

TEST_F(Fight, APennilessPlayerMeetsTheKingEveryTime) {
  rec().money = 0;
  rec().bank = 0;
  random.encounter(5);  // a monster, but the king comes instead
  keys(" ");
  fight();
  EXPECT_TRUE(said("\nThe king has sent you 500 gold pieces!"));  // weapon 1 is not below level 1
  EXPECT_EQ(rec().money, 500u);
  EXPECT_EQ(rec().fights, 15);
  level(2);
  // The first gift has to be taken away again, or the draw of 5 would stand and lead to a monster.
  rec().money = 0;
  random.encounter(5);
  keys(" ");
  fight();
  EXPECT_TRUE(said("\nThe king has sent you 2000 gold pieces!"));
}

TEST_F(Fight, ADrawOnTheCountIsTheKingsGift) {
  random.encounter(12);
  keys(" ");
  fight();
  EXPECT_TRUE(said("\nThe king has sent you 250 gold pieces!"));
  // The gift is 250 x level 1, added to the 500 the caller starts with.
  EXPECT_EQ(rec().money, 750u);
}

TEST_F(Fight, KeeperWithoutAJewelAndMagicianWithACloakDrawAgainAfterTheSecondChanges) {
  rec().cloak = 1;
  random.encounter(13);  // keeper, no jewel
  random.encounter(14);  // magician, cloak already
  random.encounter(12);  // the king
  keys(" ");
  const int64_t before = clock.now_ms;
  const std::time_t second = clock.wall_seconds();
  fight();
  EXPECT_EQ(random.seeds, 3);
  // Each new draw came in the next second, reached by sleeping, not by drawing in a loop.
  EXPECT_EQ(clock.wall_seconds(), second + 2);
  // Two waits take at most two seconds plus a sleeping step of 50 ms.
  EXPECT_LT(clock.now_ms - before, 2100);
  EXPECT_TRUE(said("The king has sent you"));
}

TEST_F(Fight, TheKeeperComesToAPlayerWithAJewelAndTheMagicianToOneWithoutACloak) {
  rec().jewel = 1;
  random.encounter(13);
  keys("n");
  fight();
  EXPECT_TRUE(said("You run into the Keeper of the Jewels."));
  caller.sent.clear();
  random.encounter(14);
  keys("n");
  fight();
  EXPECT_TRUE(said("You come across a magician."));
}

TEST_F(Fight, ShortLevelFilesMeetNoMonsterAndUseNoFight) {
  for (int count : {0, 1, 3}) {
    SCOPED_TRACE(count);
    g.mon_cnt = count;
    // With one record every draw is 0 + 3 = 1 + 2, the magician, who only causes another draw when
    // the caller has a cloak. The count must therefore be checked before the draw, or fight()
    // would never return; with no records the remainder itself would divide by zero.
    rec().cloak = 1;
    caller.sent.clear();
    keys(" ");
    fight();
    EXPECT_TRUE(said("no monster of your level can be found here"));
    EXPECT_EQ(rec().fights, 15);
    EXPECT_EQ(random.seeds, 0);
  }
}

TEST_F(Fight, FourRecordsMeetTheFourth) {
  g.mon_cnt = 4;
  g.mon[3] = make_monster("last one", 10, 1, 1);
  random.encounter(3);
  random.attack(0, 0, 4, 0);
  keys("a ");
  fight();
  EXPECT_TRUE(said("You killed the last one"));
}

TEST_F(Fight, AVictoryPaysTheRewardAndUsesAFight) {
  g.mon[5] = make_monster("troll", 20, 2, 3, "the");
  random.encounter(5);
  random.attack(4, 0, 2, 1);  // 12 of 20; the troll hits back for 8 - 6 = 2
  random.attack(0, 0, 4, 0);  // 24: dead
  // One key for each attack, and the space for the key wait at the end of win().
  keys("aa ");
  fight();
  EXPECT_TRUE(said("You run into the troll"));
  EXPECT_TRUE(said("\n\nYou hit the troll for : 12 hit points"));
  EXPECT_TRUE(said("\n\nThe troll hit you with  its troll claws for : 2 hit points"));
  EXPECT_TRUE(said(" \n\nThe troll hit points : 8 \n"));
  EXPECT_TRUE(said("\nYour hit points : 28"));
  EXPECT_TRUE(said("\n\nYou killed the troll"));
  EXPECT_TRUE(
      said("\n\nYou receive 136 experience and 240 in gold"));  // toughness 5: the middle band
  EXPECT_EQ(rec().money, 740u);
  EXPECT_EQ(rec().experience, 136);
  EXPECT_EQ(rec().fights, 14);
  EXPECT_EQ(rec().hitpt, 28);  // the wound stays
}

TEST_F(Fight, AMonsterWithoutAnArticle) {
  // An empty article drops "the" from the later lines and also selects format strings with
  // different spacing, which the expected texts below depend on.
  g.mon[4] = make_monster("Black Wat", 10, 1, 1, "");
  random.encounter(4);
  random.attack(0, 0, 0, 0);  // a miss both ways
  random.attack(0, 0, 4, 0);
  keys("aa ");
  fight();
  EXPECT_TRUE(said("You run into Black Wat"));
  EXPECT_TRUE(said("\n\nYou missed Black Wat completly"));
  EXPECT_TRUE(said("\n\nBlack Wat missed You completly"));
  EXPECT_TRUE(said(" \n\nBlack Wat hit points : 10 \n"));
  EXPECT_TRUE(said("\n\nYou killed Black Wat"));
}

TEST_F(Fight, GrenadesHitForLevelTimesHundredAndAreUsedUp) {
  level(2);
  rec().item[0] = 2;
  // Three blows of 200 take the ogre from 500 to 300, 100 and 0. Its defence would take 4 x 30 =
  // 120 off a multiplied blow, so a full 200 shows that the grenade's value is in use.
  g.mon[6] = make_monster("ogre", 500, 1, 30);
  random.encounter(6);
  random.attack(0, 4, 0, 0);  // the grenade: 200 whatever the numbers
  random.attack(0, 4, 0, 0);  // plain attack, still 200
  random.attack(0, 4, 0, 0);  // 500 down: dead
  keys("uaa ");
  fight();
  EXPECT_TRUE(said("\n\nYou hit the ogre for : 200 hit points"));
  EXPECT_TRUE(said("You killed the ogre"));
  // Only the U key spends a grenade; the two plain attacks after it reuse the raised attack value
  // for nothing.
  EXPECT_EQ(rec().item[0], 1);
}

TEST_F(Fight, NoGrenadesForACountOfZeroOrBelow) {
  for (int16_t count : {0, -3}) {
    rec().item[0] = count;
    caller.sent.clear();
    random.encounter(3);
    random.attack(0, 0, 4, 0);
    // The first space answers the wait after the refusal. That turn makes no exchange, so the
    // monster does not strike and the choices are simply offered again.
    keys("u a ");
    fight();
    EXPECT_TRUE(said("\nYou don't have any grenades")) << count;
    EXPECT_EQ(rec().item[0], count);
  }
}

TEST_F(Fight, AnUnhurtRunUsesNoFightAndAWoundedOneDoes) {
  random.encounter(3);
  random.queue({5});  // 5 mod 5: away unhurt
  // A blow of 0 makes run_away return before it lowers the fights and before its key wait, so no
  // second key is given here, unlike in the wounded run below.
  keys("r");
  fight();
  EXPECT_EQ(rec().fights, 15);
  random.encounter(3);
  random.queue({3});
  keys("r ");
  fight();
  EXPECT_TRUE(said("\n\nThe monster 3 hits you with  its monster 3 claws for : 3 hit points"));
  EXPECT_EQ(rec().fights, 14);
  EXPECT_EQ(rec().hitpt, 27);
}

TEST_F(Fight, OtherKeysRedrawTheFight) {
  random.encounter(3);
  random.attack(0, 0, 4, 0);
  // The x has no menu row, so the next turn clears the screen and shows the fight again before it
  // reads the a.
  keys("xa ");
  fight();
  EXPECT_TRUE(said("You are fighting a monster 3"));
  EXPECT_TRUE(said("You killed the monster 3"));
}

TEST_F(Fight, DeathTakesATenthOfTheExperienceAndAllTheGold) {
  rec().experience = 1234;
  rec().bank = 99;
  write_file("zorvnews.txt", "");
  g.mon[7] = make_monster("dragon", 100, 40, 1, "the");
  random.encounter(7);
  // The dragon's 4 x 40 = 160 is far more than the caller's hit points, so the first exchange
  // kills him.
  random.attack(4, 0, 0, 0);  // a miss, and 160 - 0 back
  keys("a ");
  EXPECT_THROW(fight(), ProgramEnded);
  EXPECT_TRUE(said("\n\nYou were killed by the dragon"));
  EXPECT_TRUE(said("\n\nYou lost 123 experience and 500 gold pieces.\n\n\n\n"));
  // The tenth is a whole-number division: 1234 / 10 = 123 is lost and 1111 stays. The gold in the
  // bank is not touched.
  EXPECT_EQ(rec().experience, 1111);
  EXPECT_EQ(rec().money, 0u);
  EXPECT_EQ(rec().bank, 99u);
  EXPECT_EQ(rec().status, 1);
  EXPECT_EQ(rec().hitpt, 0);
  EXPECT_NE(read_file("zorvnews.txt").find("~!Bob ~&was killed by the dragon\r\n"),
            std::string::npos);
}

TEST_F(Fight, DeathByAMonsterWithoutAnArticle) {
  g.mon[7] = make_monster("Vorgath", 100, 40, 1, "");
  random.encounter(7);
  random.attack(4, 0, 0, 0);
  keys("a ");
  EXPECT_THROW(fight(), ProgramEnded);
  EXPECT_TRUE(said("\n\n\nYou were killed by Vorgath"));
  EXPECT_NE(read_file("zorvnews.txt").find("~!Bob ~&was killed by Vorgath\r\n"), std::string::npos);
}

// attack_exchange lets only a monster with hit points above 0 strike back, and attack() then sees
// 0 and calls win(). Even a missed blow therefore wins, and it costs a fight like any victory.
TEST_F(Fight, AMonsterWithoutHitPointsDiesAtTheFirstAttack) {
  g.mon[8] = make_monster("ghost", 0, 1, 1);
  random.encounter(8);
  random.attack(0, 0, 0, 0);
  keys("a ");
  fight();
  EXPECT_TRUE(said("\n\nYou killed the ghost"));
  EXPECT_EQ(rec().fights, 14);
}

TEST_F(Fight, InFrontOfAMonsterWithoutHitPointsAnotherKeyDrawsAgainAndQEnds) {
  g.mon[8] = make_monster("ghost", 0, 1, 1);
  random.encounter(8);
  random.encounter(12);  // the new draw: the king
  // The x does not attack, which brings up the question; the first space answers it and asks for a
  // new draw, and the second ends the king's key wait.
  keys("x  ");
  fight();
  EXPECT_TRUE(said("\n\n\nEnter Q to quit or any other key to attack"));
  EXPECT_TRUE(said("The king has sent you"));
  EXPECT_EQ(rec().fights, 15);
  random.encounter(8);
  keys("xq");
  EXPECT_THROW(fight(), ProgramEnded);
  EXPECT_TRUE(said("Q\n\n"));
}

// The gold of a fight cannot be refused: it stops at the most a purse holds.
TEST_F(Fight, AVictorysGoldStopsAtTheMostGold) {
  g.mon[5] = make_monster("troll", 20, 2, 3, "the");
  random.encounter(5);
  random.attack(0, 0, 4, 0);
  // There is room for only 100 of the 240 gold; the message still names the full reward.
  rec().money = kMostGold - 100;
  keys("a ");
  fight();
  EXPECT_TRUE(said("\n\nYou receive 136 experience and 240 in gold"));
  EXPECT_EQ(rec().money, kMostGold);
}

TEST_F(Fight, TheKingsGiftStopsAtTheMostGold) {
  // A gift of 250 passes the limit by exactly 1 from the first purse, by 249 from the second, and
  // finds the third already full.
  for (uint32_t money : {kMostGold - 249, kMostGold - 1, kMostGold}) {
    SCOPED_TRACE(money);
    rec().money = money;
    random.encounter(12);
    keys(" ");
    fight();
    EXPECT_EQ(rec().money, kMostGold);
  }
}

}  // namespace
