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

}  // namespace
