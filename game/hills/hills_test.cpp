// The hills menu and the caves with the Golden Gate, called directly.
#include "game/hills/hills.h"

#include <gtest/gtest.h>

#include "game/board/talk_wall.h"
#include "game/testing/quest_call.h"

namespace {

// Fixture that places the caller at any step of a level's quest directly, so a test need not play
// the steps before it.
class Caves : public QuestCall {
 public:
  // The caller on `l` with the steps before `step` done and the item of `step` in hand.
  void at_step(int l, int step) {
    level(l);
    int16_t* flags[] = {&rec().seen_2, &rec().seen_3, &rec().seen_4, &rec().seen_5};
    // For step 3 this sets seen_2 and seen_3 and clears seen_4 and seen_5, from which jewel counts
    // step 3 again.
    for (int k = 0; k < 4; ++k) *flags[k] = k < step - 1 ? 1 : 0;
    // Empties all four slots first, so only the item of the tested step is in hand.
    for (int k = 1; k <= 4; ++k) rec().item[k] = 0;
    rec().item[step] = static_cast<int16_t>(l);
  }
  // A file that does not exist reads as empty text, so a search in it simply finds nothing.
  std::string talk() const { return file_exists("zorvtalk.txt") ? read_file("zorvtalk.txt") : ""; }
};

// ask draws only G for a person and only U for the gate, but accepts both, in either case of
// letter.
TEST_F(Caves, GiveAndUseBothActAtEveryStep) {
  for (int step = 1; step <= 4; ++step) {
    for (char key : {'g', 'u', 'G', 'U'}) {
      SCOPED_TRACE(testing::Message() << "step " << step << " key " << key);
      at_step(2, step);
      caller.sent.clear();
      // The space answers the key wait at the end of the visit.
      keys(std::string(1, key) + " ");
      jewel();
      const int record = 4 + step;  // level 2: records 5 to 8
      EXPECT_TRUE(said("Thanks from person " + std::to_string(record)));
      EXPECT_EQ(rec().item[step], 0);
    }
  }
  // The last visits were at step 4, on a level below 12, so the gate's flag and the jewel are set.
  EXPECT_EQ(rec().seen_5, 1);
  EXPECT_EQ(rec().jewel, 1);
}

TEST_F(Caves, ThePersonOfTheNextStepAsksAndOtherKeysLeave) {
  // Person 1 has been helped, so he is greeted and person 2 asks. The x is neither G nor U: the
  // item stays in hand and the step stays open.
  at_step(1, 2);
  keys("x");
  jewel();
  EXPECT_TRUE(said("\n\nYou are in the caves as you pass by you say hi to the person 1.\n"));
  EXPECT_TRUE(said("The story of person 2"));
  EXPECT_TRUE(said("(G)ive the person 2 the item 2."));
  EXPECT_TRUE(said("Press any other key to return to hills."));
  EXPECT_EQ(rec().item[2], 1);
  EXPECT_EQ(rec().seen_3, 0);
}

TEST_F(Caves, TheGateAfterThreeGreetings) {
  at_step(1, 4);
  keys("x");
  jewel();
  EXPECT_TRUE(said("\nYou are in the caves as you pass by you say hi to  person 2.\n"));
  EXPECT_TRUE(said("\nYou exit the caves as you pass by you say hi to  person 3.\n"));
  EXPECT_TRUE(said("The story of person 4"));
  // The two spaces come from joining the row's "~2se " with " the ".
  EXPECT_TRUE(said("(U)se  the item 4"));
}

TEST_F(Caves, ItemsOneAndThreeWriteTheTalkWallLineAndItemTwoDoesNot) {
  struct {
    int step;
    bool brags;
  } cases[] = {{1, true}, {2, false}, {3, true}, {4, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    // Emptied for each case, so a line written by an earlier step cannot be found again.
    write_file("zorvtalk.txt", "");
    at_step(1, c.step);
    keys("g ");
    jewel();
    const std::string line = "~&The person " + std::to_string(c.step) +
                             " says, \"Hey ~!Bob ~&I sure like my new item " +
                             std::to_string(c.step) + ".\"";
    EXPECT_EQ(talk().find(line) != std::string::npos, c.brags) << talk();
    // The silent steps must leave no brag in other words either, so the search is for the bare
    // "says".
    if (!c.brags) {
      EXPECT_EQ(talk().find("says"), std::string::npos);
    }
  }
}

// A person refuses an item of another level but leaves it with the caller, unlike the gate, where
// a wrong key is lost.
TEST_F(Caves, AMissingItemChangesNothing) {
  at_step(2, 2);
  rec().item[2] = 1;  // bought on level 1
  keys("g ");
  jewel();
  // Level 2 starts at record 5, so its second person wants the item of record 6.
  EXPECT_TRUE(said("\n\nYou don't have the item 6. "));
  EXPECT_EQ(rec().seen_3, 0);
  EXPECT_EQ(rec().item[2], 1);
}

TEST_F(Caves, AWrongKeyIsThrownAwayWithTheBookOrNoBookEnding) {
  const std::string start =
      "\nYou try the key in the Golden Gate and it doesn't open.\n\nYou must have gotten the wrong key!\n\n"
      "You get mad and throw the key as far as you can.\n\n";
  struct {
    int16_t book;
    std::string ending;
  } cases[] = {
      {1, "I guess you will look at your book more carefully to see if you have\nthe right key."},
      {0, "I guess you will buy a book now so you can see if you have gotten the\nright key."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.book);
    at_step(3, 4);
    rec().item[4] = 5;  // the key of level 5
    rec().book = c.book;
    // Both cases share the opening text, so what was sent for the first must not count for the
    // second.
    caller.sent.clear();
    keys("u ");
    jewel();
    EXPECT_TRUE(said(start + c.ending));
    EXPECT_EQ(rec().item[4], 0);
    EXPECT_EQ(rec().seen_5, 0);
    EXPECT_EQ(rec().jewel, 0);
  }
}

// An empty slot at the gate gets the plain refusal, not the scene with the thrown key. Item 12 is
// record 4 * 3.
TEST_F(Caves, NoKeyAtAllAtTheGate) {
  at_step(3, 4);
  rec().item[4] = 0;
  keys("u ");
  jewel();
  EXPECT_TRUE(said("\n\nYou don't have the item 12. "));
}

// Levels 11 and 12 lie on either side of the `level < 12` test in hand_over.
TEST_F(Caves, TheOpenedGateSetsTheJewelOrOnLevelTwelveTheSword) {
  at_step(11, 4);
  keys("u ");
  jewel();
  EXPECT_EQ(rec().jewel, 1);
  EXPECT_EQ(rec().sword, 0);
  at_step(12, 4);
  // Clears the jewel won on level 11, so the checks below see only what the gate of level 12 sets.
  rec().jewel = 0;
  keys("u ");
  jewel();
  EXPECT_EQ(rec().sword, 1);
  EXPECT_EQ(rec().jewel, 0);
  EXPECT_EQ(rec().seen_5, 1);
}

TEST_F(Caves, AnOpenedGateShowsTheEmptyPedestal) {
  at_step(3, 4);
  // at_step leaves seen_5 at 0; setting it makes jewel stop at the pedestal without asking for
  // anything.
  rec().seen_5 = 1;
  keys(" ");
  jewel();
  EXPECT_TRUE(said(
      "\nYou approach the Golden Gate you look and see the pedestal\nwhere the Ruby had laid.\n"));
}

TEST_F(Caves, AStorySetWithoutTheLevelsRecordsChangesNothing) {
  // With 12 the last record, number 12, is still out of range, since jewel wants 4 * 3 below the
  // count.
  for (int count : {0, 8, 12}) {
    SCOPED_TRACE(count);
    story(count);
    at_step(3, 1);  // needs records 9 to 12
    caller.sent.clear();
    keys(" ");
    jewel();
    EXPECT_TRUE(said("The caves of level 3 are not in this story set"));
    EXPECT_EQ(rec().item[1], 3);
    EXPECT_EQ(rec().seen_2, 0);
  }
  // The least count that works. The caller still stands at step 1 with his item, so the same visit
  // now succeeds.
  story(13);
  keys("g ");
  jewel();
  EXPECT_EQ(rec().seen_2, 1);
}

using Hills = QuestCall;

TEST_F(Hills, TheMenuShowsTheCallersNumbersAndReturnsOnR) {
  rec().hitpt = 50;  // above full: lowered
  rec().experience = 77;
  // The x matches no row, so the menu is drawn a second time before r leaves; hence the count of
  // two below.
  keys("xr");
  hills();
  EXPECT_EQ(rec().hitpt, 30);
  EXPECT_TRUE(said("Hit pts 30 of 30 Gold 500  Experience 77  Fights 15"));
  EXPECT_TRUE(
      said("\n=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*="));
  EXPECT_TRUE(said("(G)o further in the hills"));
  EXPECT_EQ(count("Hit pts"), 2u);
}

TEST_F(Hills, GFightsHHealsLLooksForTheJewel) {
  rec().fights = 0;
  rec().hitpt = 20;
  // g and a space for the fight's refusal; h, h and a space to heal all; l and x to visit the
  // caves and decline; r to leave.
  keys("g hh lxr");
  hills();
  EXPECT_TRUE(said("You decide you are too tired to go on."));
  EXPECT_TRUE(said("10 hit point healed."));
  EXPECT_EQ(rec().hitpt, 30);
  EXPECT_TRUE(said("The story of person 1"));
}

}  // namespace
