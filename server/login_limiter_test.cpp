/*
 * Checks the limiter's waits, its refusal and its forgetting on a clock the tests move by hand, so
 * fifteen minutes pass without a sleep.
 */
#include "server/login_limiter.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::minutes;
using std::chrono::seconds;

struct Limiter {
  // The limiter's clock reads this field through `this`, so a Limiter must stay where it was made:
  // a copy's limiter would still read the first one's time.
  LoginLimiter::Clock::time_point now{};
  LoginLimiter limiter{[this] { return now; }};
};

TEST(LoginLimiter, EachFailureWaitsLongerAndTheFifthRefusesForAQuarterHour) {
  Limiter l;
  const seconds waits[] = {seconds(1), seconds(2), seconds(4), seconds(8)};
  for (seconds wait : waits) {
    EXPECT_EQ(l.limiter.refused_for("10.0.0.1"), seconds(0));
    EXPECT_EQ(l.limiter.failed("10.0.0.1"), wait);
    l.now += wait;
  }
  EXPECT_EQ(l.limiter.failed("10.0.0.1"), minutes(15));
  EXPECT_EQ(l.limiter.refused_for("10.0.0.1"), minutes(15));
  EXPECT_EQ(l.limiter.refused_for("10.0.0.2"), seconds(0)) << "only that address";
  l.now += minutes(14) + seconds(30);
  EXPECT_EQ(l.limiter.refused_for("10.0.0.1"), seconds(30));
  l.now += seconds(30);
  EXPECT_EQ(l.limiter.refused_for("10.0.0.1"), seconds(0));
  EXPECT_EQ(l.limiter.failed("10.0.0.1"), seconds(1)) << "a fresh count after the refusal";
}

TEST(LoginLimiter, ASuccessOrAQuietQuarterHourForgetsTheFailures) {
  Limiter l;
  for (int i = 0; i < 4; ++i) l.limiter.failed("a");
  l.limiter.succeeded("a");
  EXPECT_EQ(l.limiter.failed("a"), seconds(1));

  // Three failures, so without the quiet quarter hour the next wait would be 8 s, not 1.
  for (int i = 0; i < 3; ++i) l.limiter.failed("b");
  l.now += minutes(15);
  EXPECT_EQ(l.limiter.failed("b"), seconds(1));
}

}  // namespace
