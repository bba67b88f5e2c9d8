// Fights between players: the search, the blows, what changes hands, the notice and the
// news line.
#include "game/fights/player_fight.h"

#include <gtest/gtest.h>

#include "game/core/gold.h"
#include "game/testing/city_session.h"
#include "records/field.h"
#include "records/posix_env.h"
#include "records/testing/fault_env.h"
#include "testsupport/read_only.h"

namespace {

using PlayerFight = CityVisit;

user_base with_item(user_base u, int slot, const std::string& name) {
  u.item[slot] = u.level;
  copy_field(u.item1_[slot], name);
  return u;
}

TEST(ItemToTake, FirstHeldSlotWhoseStepTheTakerHasNotDone) {
  struct Case {
    const char* name;
    std::vector<int> loser_slots;  // slots holding an item
    std::vector<int> taker_done;   // quest steps done (1 to 4)
    int slot;
  } cases[] = {
      {"first slot", {1, 2}, {}, 1},
      {"step 1 done: item 2 first", {1, 2}, {1}, 2},
      {"only the gate key", {4}, {1, 2, 3}, 4},
      {"everything done", {1, 2, 3, 4}, {1, 2, 3, 4}, 0},
      {"nothing held", {}, {}, 0},
      {"the bulk item stays", {0}, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    user_base loser = Session::make_player("L", "~!L", 0),
              taker = Session::make_player("T", "~!T", 1);
    for (int s : c.loser_slots) loser.item[s] = 1;
    int16_t* done[5] = {nullptr, &taker.seen_2, &taker.seen_3, &taker.seen_4, &taker.seen_5};
    for (int step : c.taker_done) *done[step] = 1;
    EXPECT_EQ(item_to_take(loser, taker), c.slot);
  }
}

// The attacker at an airport (`place` 1 to 5) or in the village (0) and his victim.
struct Fight {
  user_base attacker, victim;
};

Fight strong_attacker(int place) {
  Fight f{CityVisit::caller_record(place), CityVisit::sleeper("~!Vic", 1, place)};
  f.attacker.weapon = 15;
  f.attacker.hitpt = 300;
  f.attacker = with_item(f.attacker, 2, "silver key");
  f.victim = with_item(f.victim, 1, "brass lamp");
  return f;
}

Fight weak_attacker(int place) {
  Fight f = strong_attacker(place);
  f.attacker.weapon = 1;
  f.attacker.hitpt = 30;
  f.attacker.experience = 500;
  f.victim.weapon = 15;
  f.victim.armor = 15;
  return f;
}

TEST_P(PlayerFight, KillAtTheAirportTakesGoldExperienceAndAnItem) {
  draws({4});  // every blow at full strength: the attacker's first kills
  Fight f = strong_attacker(1);
  write_players({f.attacker, f.victim});
  enter();
  keys("ly");  // look around, fight
  keys("a");   // one blow
  keys("  q ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain(
      "\nYou look around the airport and see \nVic laying on a bench with a weapon 1 laying beside her"
      "\n\nDo you want to fight Vic ? Y/[N]->"));
  EXPECT_TRUE(saw_plain("\n\nYou hit Vic with your weapon 15 for 56 hit points"));
  EXPECT_TRUE(saw_plain("\n\nYou killed Vic"));
  EXPECT_TRUE(
      saw_plain("\nYou take 300 gold pieces of Vic gold. You leave her all her paper money."));
  EXPECT_TRUE(saw_plain("\nYou take a brass lamp from Vic"));
  EXPECT_TRUE(saw_plain("\nYou receive 246 experience."));
  EXPECT_TRUE(saw_plain("\nYou look around but see no one else."));
  user_base a = saved(0), v = saved(1);
  EXPECT_EQ(a.money, 800u);
  EXPECT_EQ(v.money, 0u);
  EXPECT_EQ(a.experience, 246);
  EXPECT_EQ(v.experience, 1111);
  EXPECT_EQ(a.item[1], 1);
  EXPECT_EQ(field_text(a.item1_[1]), "brass lamp");
  EXPECT_EQ(v.item[1], 0);
  EXPECT_EQ(v.status, 2);
  EXPECT_EQ(v.hitpt, 0);
  EXPECT_EQ(v.bench, 1);  // still asleep where he was
  EXPECT_EQ(v.place_in, 1);
  EXPECT_EQ(a.user_fights, 1);
  EXPECT_FLOAT_EQ(v.currency, f.victim.currency);
  EXPECT_EQ(
      read_file("zorvmess.txt"),
      "~!VIC\r\n`\r\n~!Ann~= killed you in a battle at the airport.\r\n"
      "You lost 300 gold pieces and 123 experience.\r\nYou also lost your brass lamp.\r\n\r\n");
  EXPECT_NE(read_file("zorvnews.txt").find("~!Ann ~!kills ~!Vic ~!in a battle at the airport.\r\n"),
            std::string::npos);
}

// The spoils cannot be refused: the winner's gold stops at the most a purse holds.
TEST_P(PlayerFight, SpoilsStopAtTheMostGold) {
  draws({4});
  Fight f = strong_attacker(1);
  f.attacker.money = kMostGold - 100;
  write_players({f.attacker, f.victim});
  enter();
  keys("ly");
  keys("a");
  keys("  q ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(
      saw_plain("\nYou take 300 gold pieces of Vic gold. You leave her all her paper money."));
  EXPECT_EQ(saved(0).money, kMostGold);
  EXPECT_EQ(saved(1).money, 0u);
}

TEST_P(PlayerFight, ItemsChangeHandsOnlyBetweenPlayersOfTheSameLevel) {
  draws({4});
  Fight f = strong_attacker(2);
  f.victim.level = 2;
  f.victim.hitpt = 20;
  write_players({f.attacker, f.victim});
  enter();
  keys("lya  q");
  EXPECT_EQ(play(), 0);
  user_base a = saved(0), v = saved(1);
  EXPECT_EQ(a.money, 800u);
  EXPECT_EQ(a.item[1], 0);
  EXPECT_EQ(v.item[1], 1);
  EXPECT_FALSE(saw_plain("You take a brass lamp"));
  EXPECT_EQ(read_file("zorvmess.txt").find("You also lost"), std::string::npos);
}

TEST_P(PlayerFight, AttackerKilledInSelfDefenceIsOutForTheDay) {
  draws({4});
  Fight f = weak_attacker(3);
  write_players({f.attacker, f.victim});
  enter();
  keys("lya ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain("\n\nYou missed Vic completely"));
  EXPECT_TRUE(saw_plain("\n\nVic hits You with her weapon 15 for 56 hit points"));
  EXPECT_TRUE(saw_plain("Vic\n takes a silver key from you."));
  EXPECT_TRUE(
      saw_plain("\n\nYou were killed in self defense by Vic\nYou lost 50 experience."
                "\nYou lost all your gold except what you have in the bank."
                "\nIf you don't have gold in the bank don't fret the king will send you gold."
                "\nYou still have all your paper money."));
  user_base a = saved(0), v = saved(1);
  EXPECT_EQ(a.status, 1);
  EXPECT_EQ(a.hitpt, 0);
  EXPECT_EQ(a.money, 0u);
  EXPECT_EQ(a.experience, 450);
  EXPECT_EQ(a.item[2], 0);
  EXPECT_EQ(a.user_fights, 2);  // only kills count
  EXPECT_EQ(v.money, 800u);
  EXPECT_EQ(v.experience, 1334);
  EXPECT_EQ(v.item[2], 1);
  EXPECT_EQ(field_text(v.item1_[2]), "silver key");
  EXPECT_EQ(v.status, 0);
  // Two spaces after the sender; "him" is the attacker.
  EXPECT_EQ(
      read_file("zorvmess.txt"),
      "~!VIC\r\n`\r\n~!Ann~=  challenged you to a battle at the airport last night.\r\n"
      "but you killed him in self defense.\r\nYou received 100 experience and 500 gold pieces.\r\n"
      "You also took a silver key from him.\r\n\r\n");
  EXPECT_NE(read_file("zorvnews.txt")
                .find("~!Vic ~!kills ~!Ann ~!in self defense at the airport last night.\r\n"),
            std::string::npos);
}

// The news line and the notice's first line of each place and outcome.
TEST_P(PlayerFight, NoticesAndNewsByPlace) {
  struct Case {
    const char* name;
    bool attacker_wins;
    int place;         // 0 the village, else a city
    int room;          // the victim's motel room, 0 for none
    const char* keys;  // from the menu of the place to the fight's first blow
    const char* notice;
    const char* news;
  } cases[] = {
      {"motel, won", true, 3, 5, "bay5\ry",
       "~!Ann~= came in your room last night and killed you in a battle.\r\n",
       "~!Ann ~!kills ~!Vic ~!in her own motel room.\r\n"},
      {"motel, lost", false, 3, 5, "bay5\ry",
       "~!Ann~= came in your room last night and challenged you to a battle\r\nbut you killed him in self defense.\r\n",
       "~!Vic ~!kills ~!Ann ~!in self defense in her own motel room last night.\r\n"},
      {"village, won", true, 0, 0, "ly", "~!Ann~= killed you in a battle in the village.\r\n",
       "~!Ann ~!kills ~!Vic ~!in a battle in the village.\r\n"},
      {"village, lost", false, 0, 0, "ly",
       "~!Ann~=  challenged you to a battle in the village last night.\r\nbut you killed him in self defense.\r\n",
       "~!Vic ~!kills ~!Ann ~!in self defense in the village last night.\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    draws({4});
    Fight f = c.attacker_wins ? strong_attacker(c.place) : weak_attacker(c.place);
    f.victim.hotel = static_cast<int16_t>(c.room);
    f.victim.bench = 0;
    write_players({f.attacker, f.victim});
    enter();
    keys(c.keys);
    keys("a ");
    keys("zz");  // whatever the place shows next
    hang_up_after_keys();
    EXPECT_EQ(play(), 0);
    std::string mail = read_file("zorvmess.txt");
    EXPECT_EQ(mail.rfind("~!VIC\r\n`\r\n", 0), 0u) << mail;
    EXPECT_NE(mail.find(c.notice), std::string::npos) << mail;
    EXPECT_NE(read_file("zorvnews.txt").find(c.news), std::string::npos);
    EXPECT_EQ(saved(1).status, c.attacker_wins ? 2 : 0);
    EXPECT_EQ(saved(0).status, c.attacker_wins ? 0 : 1);
  }
}

// Each pronoun is the right player's: the victim's in the fight and the news, the
// attacker's where the notice speaks of him; the one does not overwrite the other.
TEST_P(PlayerFight, PronounsOfBothPlayers) {
  draws({4});
  Fight f = weak_attacker(3);
  copy_field(f.attacker.gender, "~*F");
  copy_field(f.victim.gender, "~*M");
  f.victim.hotel = 5;
  f.victim.bench = 0;
  write_players({f.attacker, f.victim});
  enter();
  keys("bay5\rya ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain("You see Vic laying in the bed\nwith his weapon 15 laying beside him."));
  EXPECT_TRUE(saw_plain("Vic hits You with his weapon 15 for 56 hit points"));
  const std::string mail = read_file("zorvmess.txt");
  EXPECT_NE(mail.find("but you killed her in self defense.\r\n"), std::string::npos) << mail;
  EXPECT_NE(mail.find("You also took a silver key from her.\r\n"), std::string::npos) << mail;
  EXPECT_NE(read_file("zorvnews.txt")
                .find("~!Vic ~!kills ~!Ann ~!in self defense in his own motel room last night."),
            std::string::npos);
}

// The pub's bonus counts for both players' weapons and armor.
TEST_P(PlayerFight, AleBonusAddsToAllFourValues) {
  draws({2, 1, 3, 1});  // r0 2, r1 1, r2 3, r3 1
  Fight f{caller_record(1), sleeper("~!Vic", 1, 1)};
  f.attacker.weapon = 2;
  write_players({f.attacker, f.victim});
  enter();
  keys("lyar");
  keys(" q ");
  g.extra = 3;
  EXPECT_EQ(play(), 0);
  // 3 x (2 + 3) - 1 x (1 + 3) and 2 x (1 + 3) - 1 x (1 + 3)
  EXPECT_TRUE(saw_plain("You hit Vic with your weapon 2 for 11 hit points"));
  EXPECT_TRUE(saw_plain("Vic hits You with her weapon 1 for 4 hit points"));
  EXPECT_TRUE(saw_plain("\n\nVic's hit points 19\n\nYour hit points 26"));
}

TEST_P(PlayerFight, RunningAwayRestoresTheVictimOnly) {
  draws({1, 0, 4, 0});
  Fight f{caller_record(1), sleeper("~!Vic", 1, 1)};
  f.attacker.weapon = 15;
  f.victim.level = 3;
  f.victim.hitpt = 80;
  write_players({f.attacker, f.victim});
  enter();
  keys("lyaxr");  // a blow, an unknown key, run
  keys(" q ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain("for 60 hit points"));
  EXPECT_EQ(count_plain("(A)ttack\n(R)un home to mama"), 3);
  user_base a = saved(0), v = saved(1);
  EXPECT_EQ(v.hitpt, 90);
  EXPECT_EQ(v.status, 0);
  EXPECT_EQ(a.hitpt, 29);
  EXPECT_EQ(a.money, 500u);
  EXPECT_EQ(a.user_fights, 2);
}

// A hang-up in the middle of a fight keeps the blows dealt so far.
TEST_P(PlayerFight, HangUpKeepsTheDamage) {
  draws({1, 0, 1, 0});
  Fight f{caller_record(0), sleeper("~!Vic", 1, 0)};
  f.attacker.weapon = 5;
  write_players({f.attacker, f.victim});
  enter();
  keys("lya");
  hang_up_after_keys();
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(saved(1).hitpt, 25);
  EXPECT_EQ(saved(0).hitpt, 29);
}

TEST_P(PlayerFight, WhoCanBeFound) {
  user_base me = caller_record(0);
  me.user_num = 7;  // a stale number: the caller is still not his own victim
  user_base in_room = sleeper("~!Rae", 1, 0, 4), dead = sleeper("~!Dee", 2, 0),
            city = sleeper("~!Cy", 3, 2), tree = sleeper("~!Tess", 4, 0),
            cloaked = sleeper("~!Clo", 5, 0);
  dead.status = 2;
  cloaked.cloak = 1;  // a cloak hides from the register only
  write_players({me, in_room, dead, city, tree, cloaked});
  enter();
  keys("lnn ");
  keys("q ");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(count("\nYou look around the village and see "), 2);
  EXPECT_TRUE(saw_plain("\nTess laying under a tree with a weapon 1 laying beside her"));
  EXPECT_TRUE(saw_plain("\nClo laying under a tree"));
  for (const char* hidden : {"\nAnn laying", "Rae laying", "Dee laying", "Cy laying"})
    EXPECT_FALSE(saw_plain(hidden));
  EXPECT_TRUE(saw_plain("\nYou look around but see no one else."));
}

TEST_P(PlayerFight, NoFightsLeftSeesNoOne) {
  user_base me = caller_record(0);
  me.user_fights = 0;
  write_players({me, sleeper("~!Tess", 1, 0)});
  enter();
  keys("l q ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain("You look around but can't see any other warriors through the crowd."));
  EXPECT_FALSE(saw_plain("Tess"));
}

// A notice that cannot be written is reported in a line of our own; the fight's moves
// stand, its news line is written and the visit goes on.
TEST_P(PlayerFight, UnwritableMailStillSavesTheFight) {
  draws({4});
  Fight f = strong_attacker(1);
  write_players({f.attacker, f.victim});
  write_file("zorvmess.txt", "");
  if (!set_read_only(dir_ + "zorvmess.txt", true))
    GTEST_SKIP() << "cannot make a file read-only here";
  enter();
  keys("lya  q ");
  EXPECT_EQ(play(), 0);
  set_read_only(dir_ + "zorvmess.txt", false);
  EXPECT_TRUE(saw(kNoticeNotSent));
  EXPECT_FALSE(saw("\nFile not found"));
  EXPECT_TRUE(
      saw_plain("\nYou take 300 gold pieces of Vic gold. You leave her all her paper money."));
  EXPECT_TRUE(saw_plain("\nYou look around but see no one else."));  // back at the airport
  EXPECT_EQ(read_file("zorvmess.txt"), "");
  EXPECT_NE(read_file("zorvnews.txt").find("~!Ann ~!kills ~!Vic ~!in a battle at the airport.\r\n"),
            std::string::npos);
  user_base a = saved(0), v = saved(1);
  EXPECT_EQ(v.status, 2);
  EXPECT_EQ(v.money, 0u);
  EXPECT_EQ(a.money, 800u);
  EXPECT_EQ(a.experience, 246);
  EXPECT_EQ(v.experience, 1111);
  EXPECT_EQ(a.item[1], 1);
  EXPECT_EQ(a.user_fights, 1);
}

// A notice whose append fails is tried again at the exit; one that cannot be written even
// then goes whole to the board's log, so the victim's loss is written down somewhere.
TEST_P(PlayerFight, AnUnwrittenNoticeIsTriedAgainAtTheExitThenLogged) {
  const std::string notice =
      "~!VIC\r\n`\r\n~!Ann~= killed you in a battle at the airport.\r\n"
      "You lost 300 gold pieces and 123 experience.\r\nYou also lost your brass lamp.\r\n\r\n";
  struct Case {
    const char* what;
    Fault fault;
    bool mailed;  // the retry at the exit wrote it
  } cases[] = {
      {"the append fails once", Fault::kIoError, true},
      {"the mail file stays read-only", Fault::kReadOnlyFile, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int notice_write = -1;
    for (bool faulty : {false, true}) {
      TearDown();
      SetUp();
      draws({4});
      Fight f = strong_attacker(1);
      write_players({f.attacker, f.victim});
      enter();
      keys("lya  q ");
      FaultEnv faults(posix_env());
      if (faulty) faults.fail_write(notice_write, c.fault);
      testing::internal::CaptureStderr();
      {
        EnvScope scope(faults);
        EXPECT_EQ(play(), 0);
      }
      const std::string log = testing::internal::GetCapturedStderr();
      if (!faulty) {
        for (size_t w = 0; w < faults.writes().size(); ++w)
          if (faults.writes()[w].data.find("killed you in a battle") != std::string::npos)
            notice_write = static_cast<int>(w);
        ASSERT_GE(notice_write, 0);
        continue;
      }
      EXPECT_TRUE(saw(kNoticeNotSent));
      EXPECT_EQ(saved(1).money, 0u);  // the fight stands
      EXPECT_EQ(saved(0).money, 800u);
      const std::string mail = file_exists("zorvmess.txt") ? read_file("zorvmess.txt") : "";
      EXPECT_EQ(mail, c.mailed ? notice : "") << log;
      for (const char* line :
           {"~!VIC", "~!Ann~= killed you in a battle at the airport.",
            "You lost 300 gold pieces and 123 experience.", "You also lost your brass lamp."})
        EXPECT_EQ(log.find(line) != std::string::npos, !c.mailed) << line << "\n" << log;
    }
  }
}

ZORV_BOTH_STORES(PlayerFight);

}  // namespace
