// The time module: the journeys and their years, the street menu and the cab, the
// treasure that must go to the king first, and where a hang-up leaves the caller.
#include <gtest/gtest.h>

#include "game/testing/city_session.h"

namespace {

using TimeTravel = CityVisit;

std::string years(int first, int step, const char* form) {
  std::string out;
  char buf[32];
  for (int i = 0; i < 8; ++i) {
    std::snprintf(buf, sizeof buf, form, first + i * step);
    out += buf;
  }
  return out;
}

TEST_P(TimeTravel, ToNewYorkAndBackWithoutAnsi) {
  struct {
    int hour;
    const char* form;
  } cases[] = {{14, "yr %d\a "}, {22, "yr %d "}};  // the bells only from 8:00 to 21:59
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hour);
    TearDown();
    SetUp();
    set_date(2026, 3, 7, c.hour);
    caller_answers_ansi(false);
    write_players({caller_record()});
    enter();
    keys("t ");  // the module, and the key once there
    keys("r ");  // back to the 12th century
    keys("q ");
    EXPECT_EQ(play(), 0);
    EXPECT_TRUE(saw("MODULE OUT\n" + years(1300, 100, c.form)));
    EXPECT_TRUE(saw("MODULE BACK\n" + years(1900, -100, c.form)));
    EXPECT_TRUE(saw(
        "SKYLINE\n\n\n\n\n(R)eturn to 12th Century\n(W)alk down street\n(G)et a cab\nEnter selection ? >"));
    user_base u = saved(0);
    EXPECT_EQ(u.place_in, 0);
    EXPECT_EQ(u.village, 1);
  }
}

TEST_P(TimeTravel, AnsiYearsInTheModuleWindowInEightColours) {
  write_players({caller_record()});
  enter();
  keys("t r q ");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(count("\x1b[12;12H"), 16);
  EXPECT_TRUE(saw("\x1b[12;12H\x1b[0;34;40m1300\a"));              // colour 1 first
  EXPECT_TRUE(saw("\x1b[12;12H\x1b[0;1;30;40m2000\a\x1b[20;1H"));  // colour 8 last
  EXPECT_TRUE(saw("\x1b[12;12H\x1b[0;1;30;40m1200\a"));
}

TEST_P(TimeTravel, TreasureMustGoToTheKingFirst) {
  struct {
    bool jewel;
    const char* message;
  } cases[] = {
      {true,
       "\nYou just remember that you already have the jewel and need to take it\nto the king first."},
      {false,
       "\nYou just remember that you already have the Vaelbrand and need to take it\nto the king first."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.jewel);
    TearDown();
    SetUp();
    user_base u = caller_record();
    (c.jewel ? u.jewel : u.sword) = 1;
    write_players({u});
    enter();
    keys("t q ");
    EXPECT_EQ(play(), 0);
    EXPECT_TRUE(saw(c.message));
    EXPECT_FALSE(saw("MODULE OUT"));
    EXPECT_EQ(saved(0).place_in, 0);
  }
}

// One who comes back in a city with a treasure stays in the village, and no longer
// sleeps in the city's motel or on its bench where others would find him.
TEST_P(TimeTravel, ResumingWithATreasureStaysInTheVillage) {
  struct {
    int room, bench;
  } cases[] = {{9, 0}, {0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.room);
    TearDown();
    SetUp();
    user_base u = caller_record(3);
    u.jewel = 1;
    u.hotel = static_cast<int16_t>(c.room);
    u.bench = static_cast<int16_t>(c.bench);
    write_players({u});
    enter();
    keys(" q ");
    EXPECT_EQ(play(), 0);
    EXPECT_TRUE(saw("you already have the jewel"));
    EXPECT_FALSE(saw("AIRPORT"));
    EXPECT_TRUE(saw("The village square"));
    user_base after = saved(0);
    EXPECT_EQ(after.place_in, 0);
    EXPECT_EQ(after.hotel, 0);
    EXPECT_EQ(after.bench, 0);
  }
}

TEST_P(TimeTravel, OtherCitiesHaveNoWayBack) {
  write_players({caller_record(2)});
  enter();
  keys("g");   // from the airport to the cab
  keys("r");   // to the streets downtown
  keys("rr");  // no module here
  keys("ga");  // the cab to the airport again
  keys("q");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain("(R)eturn to streets downtown"));
  EXPECT_FALSE(saw_plain("(R)eturn to front of module"));
  EXPECT_FALSE(saw("12th Century"));
  EXPECT_FALSE(saw("SKYLINE"));
  EXPECT_EQ(count_plain("\n\n\n\n(W)alk down street\n(G)et a cab\nEnter selection ? >"), 3);
  EXPECT_EQ(count("Detroit AIRPORT"), 2);
  EXPECT_EQ(saved(0).place_in, 2);
}

TEST_P(TimeTravel, CabInNewYork) {
  write_players({caller_record(1)});
  enter();
  keys("gr");   // airport, cab, the front of the module
  keys("xga");  // an unknown key, the cab again, the airport
  keys("q ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(
      saw_plain("You flag down a cab. The driver asks where you want to go.\n\n\n\n\n\n(A)irport\n"
                "(C)urrency exchange\n(B)ank\n(R)eturn to front of module\n\n\n\n\n\n\n\n\n"
                "Enter selection ? >"));
  EXPECT_EQ(count("New York AIRPORT"), 2);
}

// Where each hang-up leaves the caller, and where his next visit begins.
TEST_P(TimeTravel, HangUpsSaveTheCallerWhereHeIs) {
  struct Case {
    const char* name;
    int from;
    const char* keys;
    int place;
    int hotel;
  } cases[] = {
      {"journey out", 0, " pt", 1, 0},       {"New York street", 0, " pt ", 1, 0},
      {"journey back", 0, " pt r", 1, 0},    {"cab", 3, " pg", 3, 0},
      {"airport", 1, " pd", 2, 0},           {"motel desk", 4, " pb", 4, 0},
      {"choosing a room", 4, " pbgy", 4, 0}, {"in the room", 4, " pbgy12\r", 4, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    write_players({caller_record(c.from)});
    keys(c.keys);
    hang_up_after_keys();
    EXPECT_EQ(play(), 0);
    user_base u = saved(0);
    EXPECT_EQ(u.place_in, c.place);
    EXPECT_EQ(u.hotel, c.hotel);
    EXPECT_EQ(u.bench, 0);

    start_new_visit();
    enter();
    if (c.hotel) keys(" ");  // the wake-up line
    keys("q ");
    EXPECT_EQ(play(), 0);
    EXPECT_EQ(c.place == 1 ? count("New York AIRPORT") : count("AIRPORT"), 1);
    EXPECT_EQ(saw("You wake up well rested"), c.hotel != 0);
  }
}

ZORV_BOTH_STORES(TimeTravel);

}  // namespace
