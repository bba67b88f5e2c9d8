// The city streets, their shops and the book store, called directly as the time module
// and the cab stand do.
#include "game/cities/streets.h"

#include <gtest/gtest.h>

#include "game/testing/quest_call.h"

namespace {

// The cases take both ends of a level's group, records 1 and 4, then the step to the next level at
// 5, and the last level at 45 and 48.
TEST(ItemRole, SlotAndLevelOfEachRecord) {
  struct {
    int b, slot, level;
  } cases[] = {{0, 0, 1}, {1, 1, 1}, {2, 2, 1},   {3, 3, 1},  {4, 4, 1},
               {5, 1, 2}, {8, 4, 2}, {45, 1, 12}, {48, 4, 12}};
  for (const auto& c : cases) {
    const ItemRole r = item_role(c.b);
    EXPECT_EQ(r.slot, c.slot) << c.b;
    EXPECT_EQ(r.level, c.level) << c.b;
  }
}

// Calls the street functions directly with scripted keys and reads back the text sent. Each test
// starts with 1000.00, enough for the purchases that are meant to succeed.
class Street : public QuestCall {
 public:
  void SetUp() override {
    QuestCall::SetUp();
    rec().currency = 1000.0f;
  }
  // The places shown on a walk, in order.
  std::vector<int> places_seen() const {
    std::vector<int> seen;
    // Looks for each number in turn, so the result is in rising order and holds a place once
    // however often it was shown. The full stop keeps place 1 from matching place 10.
    for (int k = 0; k < 60; ++k)
      if (said("You look ahead and see a item_01 place " + std::to_string(k) + "."))
        seen.push_back(k);
    return seen;
  }
};

// Cities 1 to 4 have ten places, city 5 only nine: its records run from 4 to 44, and 49 is past
// the end. Values 0 and 7 are no city and walk New York's street.
TEST_F(Street, EachCityStartsAtItsOwnRecordAndEndsPastTheLastPlace) {
  struct {
    int16_t place_in;
    int first, count;
  } cases[] = {{1, 0, 10}, {2, 1, 10}, {3, 2, 10}, {4, 3, 10}, {5, 4, 9}, {0, 0, 10}, {7, 0, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place_in);
    rec().place_in = c.place_in;
    // With the book in hand the dead end asks for no key, so the script needs exactly one p for
    // each place.
    rec().book = 1;
    caller.sent.clear();
    keys(std::string(static_cast<size_t>(c.count), 'p'));
    keep_walking();
    const std::vector<int> seen = places_seen();
    ASSERT_EQ(seen.size(), static_cast<size_t>(c.count));
    for (int k = 0; k < c.count; ++k) EXPECT_EQ(seen[static_cast<size_t>(k)], c.first + 5 * k);
    EXPECT_TRUE(said("You are at a dead end street so you return to where you started."));
  }
}

TEST_F(Street, NewYorkReturnsToTheModuleOtherCitiesToTheCabStand) {
  rec().place_in = 1;
  keys("r");
  keep_walking();
  EXPECT_TRUE(said("(R)eturn to front of module"));
  rec().place_in = 3;
  // The x is no menu key and leaves the caller at place 2; r then turns him back.
  keys("xr");
  keep_walking();
  EXPECT_TRUE(said("(R)eturn to front of cab stand "));
  // Place 0 is still there from the first walk, because the sent text is not cleared in between.
  EXPECT_EQ(places_seen(), (std::vector<int>{0, 2}));
  EXPECT_FALSE(said("dead end"));
}

// Passing the store by leaves the caller without the book, so the second walk must offer it again.
TEST_F(Street, WithoutTheBookTheDeadEndHasTheBookStoreEveryTime) {
  rec().place_in = 5;
  for (int walk = 0; walk < 2; ++walk) {
    caller.sent.clear();
    keys("pppppppppp");  // nine places, then pass the book store
    keep_walking();
    EXPECT_TRUE(said("\n\n You look ahead and see a book store.")) << walk;
  }
}

// City 5 would start at record 4, past a story set of 3. With an empty set even New York's record
// 0 is past the end. No keys are scripted, as no menu may come up.
TEST_F(Street, AStartPastTheStorySetIsTheDeadEndAtOnce) {
  story(3);
  rec().place_in = 5;
  rec().book = 1;
  keep_walking();
  EXPECT_TRUE(places_seen().empty());
  EXPECT_TRUE(said("You are at a dead end street so you return to where you started."));
  story(0);
  rec().place_in = 1;
  caller.sent.clear();
  keep_walking();
  EXPECT_TRUE(said("dead end street"));
}

TEST_F(Street, GoingInShowsThePlaceAndThePrice) {
  rec().place_in = 2;
  // g enters place 1, x leaves the shop without buying, and r turns back at place 6.
  keys("gxr");
  keep_walking();
  EXPECT_TRUE(said("\n\nInside place 1 it costs $11.50"));
  EXPECT_TRUE(said("(B)uy item 1"));
  EXPECT_EQ(places_seen(), (std::vector<int>{1, 6}));  // going in steps on
}

using Shop = Street;

// Record 2 is slot 2 of level 1. It costs 12.50, leaving 987.50, and the second try finds level 1
// already in the slot and takes nothing. The space answers the pause after each purchase.
TEST_F(Shop, AQuestItemOfTheLevel) {
  keys(" ");
  buy_item(2, 3);
  EXPECT_TRUE(said("\nYou give the clerk 12.50 for 1 item 2. "));
  EXPECT_EQ(rec().item[2], 1);
  EXPECT_EQ(field_text(rec().item1_[2]), "item 2");
  EXPECT_FLOAT_EQ(rec().currency, 987.5f);
  keys(" ");
  buy_item(2, 3);
  EXPECT_TRUE(said("\nYou already have the item 2."));
  EXPECT_FLOAT_EQ(rec().currency, 987.5f);
}

// Record 6 is also slot 2, but of level 2, while the caller is at level 1.
TEST_F(Shop, AnItemOfAnotherLevelIsNotNeeded) {
  keys(" ");
  buy_item(6, 7);
  EXPECT_TRUE(said("\nYou don't need the item 6 at this time."));
  EXPECT_EQ(rec().item[2], 0);
}

TEST_F(Shop, KeysOfEveryLevelAreSoldAndReplaceTheKeyHeld) {
  level(3);
  keys(" ");
  buy_item(8, 9);  // the level-2 key
  EXPECT_EQ(rec().item[4], 2);
  keys(" ");
  buy_item(12, 13);  // the level-3 key replaces it
  EXPECT_EQ(rec().item[4], 3);
  EXPECT_EQ(field_text(rec().item1_[4]), "item 12");
  // Holding the level's own key, every key shop refuses.
  for (int key : {4, 12, 20}) {
    caller.sent.clear();
    keys(" ");
    buy_item(key, key + 1);
    EXPECT_TRUE(said("\nYou already have the item " + std::to_string(key) + ".")) << key;
  }
}

// The price is 12.50, so 12.00 falls just short.
TEST_F(Shop, NotEnoughMoney) {
  rec().currency = 12.0f;
  keys(" ");
  buy_item(2, 3);
  EXPECT_TRUE(said("\nYou don't have enough money."));
  EXPECT_EQ(rec().item[2], 0);
  EXPECT_FLOAT_EQ(rec().currency, 12.0f);
}

// Slot 0 is empty and there is money, yet the bulk item is refused before an amount is asked; the
// single space is for the pause.
TEST_F(Shop, NoRoomOnlyWhenAllFiveSlotsAreTaken) {
  for (int k = 1; k <= 5; ++k) rec().item[k] = 7;
  keys(" ");
  buy_item(0, 1);
  EXPECT_TRUE(said("You don't have any more room to store items."));
  EXPECT_EQ(rec().item[0], 0);
}

// The first and last rows are cut to the free room, 5 - 4 = 1 and 5 - 0 = 5. The middle row pays 2
// x 10.50 = 21.00. The held count is set anew for each row, but the money runs on.
TEST_F(Shop, BulkItemsUpToFive) {
  struct {
    int16_t held;
    std::string typed;
    int16_t after;
    std::string said_text;
  } cases[] = {
      {4, "3", 5, "\n1 is all you can buy"},
      {0, "2", 2, "\nYou give the clerk 21.00 for 2 item 0. "},
      {0, "9", 5, "\n5 is all you can buy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    rec().item[0] = c.held;
    caller.sent.clear();
    // The return ends the amount and the space answers the pause.
    keys(c.typed + "\r ");
    buy_item(0, 1);
    EXPECT_EQ(rec().item[0], c.after);
    EXPECT_TRUE(said(c.said_text));
    EXPECT_TRUE(said("\nEnter the amount of item 0 you want. ->"));
  }
}

// Starting from one item and 100.00 shows a change in either direction. A lone minus sign and a
// letter must count as no amount too.
TEST_F(Shop, AnAmountOfZeroOrBelowBuysNothing) {
  for (const char* typed : {"0", "-5", "-", "x"}) {
    SCOPED_TRACE(typed);
    rec().item[0] = 1;
    rec().currency = 100.0f;
    caller.sent.clear();
    keys(std::string(typed) + "\r ");
    buy_item(0, 1);
    EXPECT_EQ(rec().item[0], 1);
    EXPECT_FLOAT_EQ(rec().currency, 100.0f);
    EXPECT_FALSE(said("You give the clerk"));
  }
}

TEST_F(Shop, TheBookShowsTheKeyPictureBeforeAKeyPurchase) {
  rec().book = 1;
  write_file("zrvkey2.asc", "The picture of key 2 Does it match?\r\n");
  // y accepts the picture, one space answers the pause after it and the other the pause after the
  // purchase. The refusal below needs only one space, since it ends before the sale.
  keys("y  ");
  buy_item(8, 9);
  EXPECT_TRUE(said("The picture of key 2"));
  EXPECT_TRUE(said("\nYou look at your book and the keys do seem to match! "));
  EXPECT_EQ(rec().item[4], 2);
  // Emptied so that the last check can tell a refused key from the one bought above.
  rec().item[4] = 0;
  caller.sent.clear();
  keys("n ");
  buy_item(8, 9);
  EXPECT_TRUE(said(
      "\nYou look at your book and the keys don't seem to match.\nSo you return to the streets"));
  EXPECT_EQ(rec().item[4], 0);
}

using BookStore = Street;

// Level 3 makes the price 3 x 200 = 600.00, which leaves 400.00 of the 1000.00.
TEST_F(BookStore, TheBookCostsTwoHundredDollarsALevel) {
  level(3);
  keys("gy ");
  book_store();
  EXPECT_TRUE(said("\nI do have this book for just $600.00. Do you want it? Y/N ->"));
  EXPECT_TRUE(said("\n\nYou give the lady $600.00 for the book. The book is yours."));
  EXPECT_EQ(rec().book, 1);
  EXPECT_FLOAT_EQ(rec().currency, 400.0f);
}

// Passing by and saying no return without a pause, so those scripts have no space at the end; the
// refusal for lack of money does wait for a key. 599.00 is one dollar short at level 3.
TEST_F(BookStore, PassingBySayingNoOrTooLittleMoney) {
  level(3);
  keys("p");
  book_store();
  keys("gn");
  book_store();
  EXPECT_EQ(rec().book, 0);
  rec().currency = 599.0f;
  keys("gy ");
  book_store();
  EXPECT_TRUE(said("\n\nYou don't have enough currency to buy the book."));
  EXPECT_EQ(rec().book, 0);
  EXPECT_FLOAT_EQ(rec().currency, 599.0f);
}

}  // namespace
