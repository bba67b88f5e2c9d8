// The motel desk: rooms, the register and the keys the clerk hands out.
#include <gtest/gtest.h>

#include "game/testing/city_session.h"

namespace {

using Motel = CityVisit;

// Keys at the Chicago airport that open the register for $300 (level 1).
const char kRegister[] = "bay";

TEST_P(Motel, RentsAFreeRoomAndTheVisitEnds) {
  user_base other_city = sleeper("~!Dan", 1, 2, 17);  // room 17 of Detroit is not Chicago's
  user_base here = sleeper("~!Eve", 2, 3, 5);
  write_players({caller_record(3), other_city, here});
  enter();
  keys("bgy");
  keys("5\r");    // taken
  keys("0\r");    // taken too: the caller is in Chicago without a room
  keys("201\r");  // no such room either
  keys("-3\r");
  keys("17\r ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("\n\nThe desk clerk says he will rent you a room for $200.00"));
  EXPECT_EQ(count_plain("That room is taken. Please chose another."), 2);
  EXPECT_EQ(count_plain("Select room 1 to 200 ->"), 5);
  EXPECT_TRUE(saw(
      "\nThe desk clerk gives you the key to room 17.\nYou go to your room and return to the Test Board"));
  user_base u = saved(0);
  EXPECT_EQ(u.hotel, 17);
  EXPECT_EQ(u.place_in, 3);
  EXPECT_FLOAT_EQ(u.currency, 4800.0f);
}

// Room 0 counts as taken while anyone, the caller included, is in the city without a room.
TEST_P(Motel, RoomZeroIsTakenByWhoeverHasNoRoomHere) {
  write_players({caller_record(3)});
  enter();
  keys("bgy0\r1\r ");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(count_plain("That room is taken. Please chose another."), 1);
  EXPECT_EQ(saved(0).hotel, 1);
}

TEST_P(Motel, RoomPriceFollowsTheLevelAndMoneyMustCoverIt) {
  user_base u = caller_record(3);
  u.level = 4;
  u.currency = 799.0f;
  write_players({u});
  enter();
  keys("bgy ");  // $800 asked
  keys("gn");    // declined
  keys("rq");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("rent you a room for $800.00"));
  EXPECT_TRUE(saw("\n\nYou don't have enough money. You just have $799.00"));
  EXPECT_EQ(saved(0).hotel, 0);
  EXPECT_FLOAT_EQ(saved(0).currency, 799.0f);
}

TEST_P(Motel, EmptyRegisterGivesTheMoneyBack) {
  user_base cloaked = sleeper("~!Cloe", 1, 3, 4), dead = sleeper("~!Dora", 2, 3, 8),
            elsewhere = sleeper("~!Ned", 3, 1, 9), bench = sleeper("~!Bea", 4, 3);
  cloaked.cloak = 1;
  dead.status = 2;
  write_players({caller_record(3), cloaked, dead, elsewhere, bench});
  enter();
  keys(kRegister);
  keys(" rrq");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(
      saw("\n\nThe desk clerk says, \"It will cost you 300.00 to see the register.\n"
          "I will let you use the key to the room you want.\""));
  EXPECT_TRUE(
      saw("He says, \"Look there is \nno one else registered.\" He gives you your money back."));
  EXPECT_FALSE(saw("Cloe"));
  EXPECT_FALSE(saw("Dora"));
  EXPECT_FALSE(saw("Ned"));
  EXPECT_FLOAT_EQ(saved(0).currency, 5000.0f);
}

// A wrong room or a change of mind keeps the money; the clerk lets the caller look again.
TEST_P(Motel, EmptyRoomOrRefusedAttackKeepsTheMoneyAndOffersAnotherLook) {
  user_base eve = sleeper("~!Eve", 1, 3, 5);
  write_players({caller_record(3), eve});
  enter();
  keys(kRegister);
  keys("6\r ");  // nobody in room 6
  keys("y");     // another look, free
  keys("5\rn");  // Eve's room, but no attack
  keys("n");     // no more looks
  keys("rq");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(count("\nThe desk clerk takes your money and shows you the register."), 2);
  EXPECT_TRUE(saw_plain("\nEve room number 5 uses a weapon 1."));
  EXPECT_TRUE(saw("\nYou walk up to room 6 and unlock the door but no one is there."));
  EXPECT_TRUE(saw_plain(
      "\nYou walk up to room 5 and unlock the door.\nYou see Eve laying in the bed\n"
      "with her weapon 1 laying beside her.\n\nAre you sure you want to attack Eve. [Y/N] ->"));
  EXPECT_EQ(count("I see you didn't fight anyone. I won't give your\nmoney back"), 2);
  EXPECT_FLOAT_EQ(saved(0).currency, 4700.0f);
  EXPECT_EQ(saved(1).status, 0);
}

// The list leaves out a cloaked or a killed sleeper, but his room number still opens the door.
TEST_P(Motel, UnlistedSleeperCanBeAttackedByRoomNumber) {
  user_base shown = sleeper("~!Eve", 1, 3, 5), cloaked = sleeper("~!Cloe", 2, 3, 7),
            dead = sleeper("~!Dora", 3, 3, 8);
  cloaked.cloak = 1;
  dead.status = 2;
  write_players({caller_record(3), shown, cloaked, dead});
  enter();
  keys(kRegister);
  keys("7\rn");   // Cloe's room: seen, not attacked
  keys("y8\rn");  // another look; Dora's room
  keys("nrq");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain("\nEve room number 5 uses a weapon 1."));
  EXPECT_FALSE(saw_plain("Cloe room number"));
  EXPECT_FALSE(saw_plain("Dora room number"));
  EXPECT_TRUE(saw_plain("You see Cloe laying in the bed"));
  EXPECT_TRUE(saw_plain("You see Dora laying in the bed"));
}

// Only rooms 1 to 200 have keys: room 0 would open onto anyone who sleeps in the city
// without a room, the caller himself first of all.
TEST_P(Motel, RoomOutsideOneToTwoHundredIsRefused) {
  for (const char* room : {"0\r", "201\r", "-5\r"}) {
    SCOPED_TRACE(room);
    TearDown();
    SetUp();
    write_players({caller_record(3), sleeper("~!Bea", 1, 3), sleeper("~!Eve", 2, 3, 5)});
    enter();
    keys(kRegister);
    keys(room);
    keys(" nrq");
    EXPECT_EQ(play(), 0);
    EXPECT_TRUE(saw("\nThe desk clerk says, \"We only have rooms 1 to 200.\""));
    EXPECT_FALSE(saw_plain("You see"));
    EXPECT_FALSE(saw("(A)ttack"));
    EXPECT_FLOAT_EQ(saved(0).currency, 4700.0f);
  }
}

TEST_P(Motel, RegisterRefusals) {
  struct Case {
    const char* name;
    int user_fights;
    float currency;
    const char* keys;
    const char* message;
  } cases[] = {
      {"no fights left", 0, 5000.0f, "ba rq",
       "You change your mine. You already fought 2 fights. You will wait till tomorow."},
      {"too poor", 2, 299.0f, "bay rrq", "You don't have enough money"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    user_base u = caller_record(3);
    u.user_fights = static_cast<int16_t>(c.user_fights);
    u.currency = c.currency;
    write_players({u, sleeper("~!Eve", 1, 3, 5)});
    enter();
    keys(c.keys);
    EXPECT_EQ(play(), 0);
    EXPECT_TRUE(saw_plain(c.message));
    EXPECT_FALSE(saw("shows you the register"));
    EXPECT_FLOAT_EQ(saved(0).currency, c.currency);
    EXPECT_EQ(saved(0).bench, 1);
  }
}

TEST_P(Motel, DeclinedDealAndUnknownKeysShowTheDeskAgain) {
  write_players({caller_record(3)});
  enter();
  keys("bxanrq");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(count("You walk across the street to the motel and walk up to the desk."), 3);
  EXPECT_FLOAT_EQ(saved(0).currency, 5000.0f);
}

TEST_P(Motel, RegisterPriceFollowsTheLevel) {
  user_base u = caller_record(1);
  u.level = 3;
  write_players({u});
  enter();
  keys("rarrq ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("It will cost you 900.00 to see the register."));
}

ZORV_BOTH_STORES(Motel);

}  // namespace
