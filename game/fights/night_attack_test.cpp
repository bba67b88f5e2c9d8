// Two callers on one game directory, one visit after the other: the first goes to sleep
// somewhere, the second finds and attacks him, and the first learns of it at his next
// visit, where he wakes up in the place he went to sleep.
#include <gtest/gtest.h>

#include "game/testing/city_session.h"
#include "records/field.h"

namespace {

class NightAttack : public CityVisit {
 public:
  void SetUp() override {
    CityVisit::SetUp();
    draws({4});  // every blow lands at full strength
  }

  // Ann (record 0) and Bob (record 1), both in the village with gold and dollars. The
  // stronger one kills with his first blow.
  void write_both(bool bob_is_stronger) {
    user_base ann = caller_record(), bob = make_player("Bob Jones", "~!Bob", 1);
    bob.date = 7;
    bob.currency = 5000.0f;
    copy_field(ann.item1_[1], "brass lamp");
    ann.item[1] = 1;
    ann.experience = 1234;
    (bob_is_stronger ? bob : ann).weapon = 15;
    (bob_is_stronger ? bob : ann).hitpt = 300;
    write_players({ann, bob});
  }

  // The next visit is the caller's of this name.
  void next_caller(const std::string& name) {
    start_new_visit();
    write_door_sys(name);
  }
};

// From the village to the airport of `city` (its key at the New York airport, 0 for New
// York itself).
std::string to_airport(char city) {
  std::string k = "t ga";  // the module, its last key, a cab to the airport
  if (city) k += city;
  return k;
}

TEST_P(NightAttack, MotelSleeperKilledInHisRoomReadsItAndWakesThere) {
  write_both(true);
  enter();
  keys(to_airport('c') + "bgy17\r ");  // Ann rents room 17 in Chicago
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(saved(0).hotel, 17);
  EXPECT_EQ(saved(0).place_in, 3);

  next_caller("Bob Jones");
  enter();
  keys(to_airport('c') + "bay");  // Bob pays the Chicago clerk
  keys("17\ry");                  // Ann's room, attack
  keys("a ");
  keys("rq");  // back to the airport, a bench
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain("\nAnn room number 17 uses a weapon 1."));
  EXPECT_TRUE(saw_plain("You see Ann laying in the bed\nwith his weapon 1 laying beside him."));
  EXPECT_TRUE(saw_plain("You killed Ann"));
  EXPECT_EQ(saved(0).status, 2);
  EXPECT_EQ(saved(0).hotel, 17);  // the room stays his until he wakes
  EXPECT_EQ(saved(1).money, 1000u);
  EXPECT_EQ(saved(1).item[1], 1);

  next_caller("Ann Smith");
  enter();
  keys(" ");      // the notice
  keys(" ");      // the king's gift to one without gold
  keys(" ");      // the wake-up line
  keys("rgrr ");  // to New York, the cab, the module, home
  keys("dt ");    // today's news
  keys("q ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(
      saw_plain("Bob came in your room last night and killed you in a battle.\n"
                "You lost 500 gold pieces and 123 experience.\nYou also lost your brass lamp.\n"));
  EXPECT_FALSE(saw_plain("This message was sent by"));
  EXPECT_TRUE(saw("\nYou wake up well rested and leave room 17 and walk over to the airport."));
  EXPECT_TRUE(saw("Chicago AIRPORT"));
  EXPECT_TRUE(saw_plain("Bob kills Ann in his own motel room."));
  user_base ann = saved(0);
  EXPECT_EQ(ann.status, 0);
  EXPECT_EQ(ann.hotel, 0);
  EXPECT_EQ(ann.place_in, 0);
  EXPECT_TRUE(saw("The king has sent you"));
  EXPECT_EQ(ann.experience, 1111);
  EXPECT_EQ(read_file("zorvmess.txt"), "");  // the notice shown is purged
}

TEST_P(NightAttack, BenchSleeperKilledAtTheAirport) {
  write_both(true);
  enter();
  keys(to_airport('d') + "q");  // Ann sleeps on a Detroit bench
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(saved(0).bench, 1);

  next_caller("Bob Jones");
  enter();
  keys(to_airport('d') + "ly");
  keys("a  ");
  keys("q");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain("\nAnn laying on a bench with a weapon 1 laying beside him"));

  next_caller("Ann Smith");
  enter();
  keys("   q");  // the notice, the king's gift, the wake-up line
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain(
      "Bob killed you in a battle at the airport.\nYou lost 500 gold pieces and 123 experience.\n"
      "You also lost your brass lamp.\n"));
  EXPECT_TRUE(saw("You wake up on a hard bench at the airport."));
  EXPECT_TRUE(saw("Detroit AIRPORT"));
  EXPECT_NE(read_file("zorvnews.txt").find("~!Bob ~!kills ~!Ann ~!in a battle at the airport."),
            std::string::npos);
}

TEST_P(NightAttack, VillageSleeperKilledUnderHisTree) {
  write_both(true);
  enter();
  keys("q ");
  EXPECT_EQ(play(), 0);

  next_caller("Bob Jones");
  enter();
  keys("lya  ");
  keys("q ");
  EXPECT_EQ(play(), 0);

  next_caller("Ann Smith");
  enter();
  keys("   dt q ");  // the notice, the king's gift, the wake-up line
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain("Bob killed you in a battle in the village.\n"));
  EXPECT_TRUE(saw("You wake up from under a tree in the village"));
  EXPECT_TRUE(saw_plain("Bob kills Ann in a battle in the village."));
  EXPECT_EQ(saved(0).status, 0);
}

// Bob attacks the stronger Ann on her bench and dies; she reads that she won.
TEST_P(NightAttack, AttackerKilledInSelfDefence) {
  write_both(false);
  enter();
  keys(to_airport('n') + "q");
  EXPECT_EQ(play(), 0);

  next_caller("Bob Jones");
  enter();
  keys(to_airport('n') + "lya ");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain("You were killed in self defense by Ann"));
  EXPECT_EQ(saved(1).status, 1);
  EXPECT_EQ(saved(1).place_in, 4);  // he died at the Nashville airport

  next_caller("Bob Jones");
  enter();
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(
      saw_plain("You were on already today and were killed. You will have to wait till tomorow"));

  next_caller("Ann Smith");
  enter();
  keys("  q");
  EXPECT_EQ(play(), 0);
  EXPECT_TRUE(saw_plain(
      "Bob  challenged you to a battle at the airport last night.\n"
      "but you killed him in self defense.\nYou received 0 experience and 500 gold pieces.\n"));
  EXPECT_TRUE(saw("You wake up on a hard bench at the airport."));
  EXPECT_TRUE(saw("Nashville AIRPORT"));
  EXPECT_EQ(saved(0).money, 1000u);
  EXPECT_EQ(saved(0).status, 0);
}

ZORV_BOTH_STORES(NightAttack);

}  // namespace
