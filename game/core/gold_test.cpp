// The rules of gold balances: what a balance covers and what it can still take.
#include "game/core/gold.h"

#include <gtest/gtest.h>

namespace {

// A negative amount never fits, whatever the balance: seen as unsigned it would.
TEST(CanPay, ANegativeAmountFitsNoBalance) {
  for (uint32_t balance : {0u, 2147483647u, 2147483648u, 4000000000u, 4294967295u}) {
    for (int32_t amount : {-1, -999999999, INT32_MIN}) {
      EXPECT_FALSE(can_pay(balance, amount)) << balance << " " << amount;
    }
  }
  EXPECT_TRUE(can_pay(4000000000u, INT32_MAX));
  EXPECT_TRUE(can_pay(4294967295u, 0));
}

// Gains stop at the most gold a balance holds; has_room_for says whether a move fits.
TEST(AddGold, StopsAtTheMostGold) {
  struct {
    uint32_t balance, amount, after;
    bool room;
  } cases[] = {
      {0, 0, 0, true},
      {4294967000u, 295, 4294967295u, true},
      {4294967000u, 296, 4294967295u, false},
      {4294967000u, 500, 4294967295u, false},
      {4000000000u, 4000000000u, 4294967295u, false},
      {4294967295u, 0, 4294967295u, true},
      {4294967295u, 1, 4294967295u, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(has_room_for(c.balance, c.amount), c.room) << c.balance << "+" << c.amount;
    uint32_t balance = c.balance;
    add_gold(balance, c.amount);
    EXPECT_EQ(balance, c.after) << c.balance << "+" << c.amount;
  }
}

}  // namespace
