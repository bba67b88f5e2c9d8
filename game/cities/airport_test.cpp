// The airports: flights, the motel's key in each city, the bench, waking up there.
#include <gtest/gtest.h>

#include "game/testing/city_session.h"

namespace {

using Airport = CityVisit;

TEST_P(Airport, MotelKeyAndFlightBackByCity) {
  struct Case {
    const char* city;
    int place;
    const char* keys;  // at the airport: open the motel, return from it, then what follows
    int place_after;
  } cases[] = {
      {"New York", 1, "rr", 1},   // R opens the motel, its R leaves it
      {"Chicago", 3, "brr", 1},   // B opens it, then R flies back to New York
      {"Detroit", 2, "bRr", 1},   // the motel's R as a capital
      {"Hollywood", 5, "br", 5},  // no flight: Q leaves from Hollywood
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.city);
    TearDown();
    SetUp();
    write_players({caller_record(c.place)});
    enter();
    keys(c.keys);
    keys("q ");
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(count("You walk across the street to the motel and walk up to the desk."), 1);
    EXPECT_EQ(saved(0).place_in, c.place_after);
    EXPECT_EQ(saved(0).bench, 1);
  }
}

TEST_P(Airport, FlightsFromNewYork) {
  struct {
    char key;
    int place;
    const char* screen;
  } cases[] = {{'c', 3, "Chicago AIRPORT"},
               {'d', 2, "Detroit AIRPORT"},
               {'h', 5, "Hollywood AIRPORT"},
               {'n', 4, "Nashville AIRPORT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screen);
    TearDown();
    SetUp();
    write_players({caller_record(1)});
    enter();
    keys(std::string(1, c.key) + "q");
    EXPECT_EQ(play(), 0);
    EXPECT_TRUE(saw(c.screen));
    EXPECT_TRUE(saw("\nYou find a bench and lay down and go to sleep"));
    EXPECT_EQ(saved(0).place_in, c.place);
    EXPECT_EQ(saved(0).bench, 1);
  }
}

// At the New York airport the bench waits for a key; at the others for 5 seconds.
TEST_P(Airport, BenchAtNewYorkWaitsForAKeyElsewhereFiveSeconds) {
  write_players({caller_record(1)});
  enter();
  keys("q");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("\nYou find a bench and lay down and go to sleep."));
  EXPECT_TRUE(saw("Keyboard input time has expired!"));
  EXPECT_EQ(saved(0).bench, 1);

  start_new_visit();
  write_players({caller_record(4)});
  enter();
  keys("q");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("\nYou find a bench and lay down and go to sleep"));
  EXPECT_FALSE(saw("Keyboard input time has expired!"));
  EXPECT_FALSE(saw("go to sleep."));
  EXPECT_GE(clock.now_ms, keys_started_ms() + 5000 + 3000);  // the bench, then the exit's pause
  EXPECT_LT(clock.now_ms, keys_started_ms() + 60000);
  EXPECT_EQ(saved(0).bench, 1);
}

TEST_P(Airport, WakesFromRoomOrBench) {
  user_base room = caller_record(3), bench = caller_record(2);
  room.hotel = 17;
  bench.bench = 1;
  write_players({room});
  enter();
  keys(" q");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("\nYou wake up well rested and leave room 17 and walk over to the airport."));
  EXPECT_FALSE(saw("hard bench"));
  EXPECT_EQ(saved(0).hotel, 0);

  start_new_visit();
  write_players({bench});
  enter();
  keys(" q");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("You wake up on a hard bench at the airport."));
  EXPECT_TRUE(saw("Detroit AIRPORT"));
  EXPECT_EQ(saved(0).place_in, 2);
  EXPECT_EQ(saved(0).bench, 1);  // asleep on the bench again after this Q
}

// Where the screen has room the quit line and the prompt are placed on it.
TEST_P(Airport, QuitLineAndPromptPositions) {
  write_players({caller_record(1)});
  enter();
  keys("dq");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("New York AIRPORT\n\x1b[11;13H"));
  EXPECT_TRUE(saw("Detroit AIRPORT\n\x1b[8;15H"));
  EXPECT_TRUE(saw("Test Board\x1b[23;13H"));
  EXPECT_TRUE(saw("Test Board\x1b[23;15H"));

  start_new_visit();
  caller_answers_ansi(false);
  write_players({caller_record(1)});
  enter();
  keys("q ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("New York AIRPORT\n(Q)uit to Test Board\nEnter selection ? >"));
  EXPECT_FALSE(saw("\x1b[11;13H"));
}

// A caller who hangs up at an airport is saved there, neither on a bench nor in a room,
// and comes back to that airport without a wake-up line.
TEST_P(Airport, HangUpSavesTheCallerAtTheAirport) {
  write_players({caller_record(1)});
  enter();
  keys("h");
  hang_up_after_keys();
  EXPECT_EQ(play(), 0);
  user_base u = saved(0);
  EXPECT_EQ(u.place_in, 5);
  EXPECT_EQ(u.bench, 0);
  EXPECT_EQ(u.hotel, 0);

  start_new_visit();
  enter();
  keys("q");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw("Hollywood AIRPORT"));
  EXPECT_FALSE(saw("You wake up"));
}

ZORV_BOTH_STORES(Airport);

}  // namespace
