// A whole visit that a feature ends with an exception of its own (no orderly end): zorv
// still ends through its exit routines, with exit code 1.
#include <gtest/gtest.h>

#include <stdexcept>

#include "game/testing/session.h"
#include "records/field.h"

namespace {

// The caller's line, on which the caller's key `trigger` makes the feature that reads it
// throw std::runtime_error, as a feature failing in a way of its own would.
class FailingLine : public Connection {
 public:
  FailingLine(Connection& line, char trigger) : line_(line), trigger_(trigger) {}
  void write(const char* data, size_t n) override { line_.write(data, n); }
  void flush() override { line_.flush(); }
  bool carrier() override { return line_.carrier(); }
  bool char_waiting() override { return line_.char_waiting(); }
  int get_char() override {
    const int c = line_.get_char();
    if (c == trigger_) throw std::runtime_error("the feature broke");
    return c;
  }

 private:
  Connection& line_;
  const int trigger_;
};

class VisitFailure : public BothStores {};

TEST_P(VisitFailure, AnExceptionInAFeatureSavesThePlayerAndEndsWithCodeOne) {
  user_base u = make_player("Ann Smith", "~!Bob", 0);
  u.date = 6;  // last played yesterday: the visit makes it today
  write_players({u});
  FailingLine line(caller, '!');
  td.connection = &line;
  keys(" p!");  // the opening screen, into the village, and its menu reads the failing key
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(), 1);
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_NE(errors.find("zorv: ended by an unexpected failure: the feature broke\n"),
            std::string::npos)
      << errors;
  // The exit handler ran: the player saved as Q saves him, the bulletin written, the
  // caller told where he goes; then the door's routine ended the call.
  const std::vector<user_base> ps = players();
  ASSERT_EQ(ps.size(), 1u);
  EXPECT_EQ(ps[0].date, 7);
  EXPECT_TRUE(file_exists("bull.txt"));
  EXPECT_NE(sent().find("Returning to Test Board"), std::string::npos);
  EXPECT_TRUE(td.exits.routines.empty());
  EXPECT_FALSE(program_ending());
}

ZORV_BOTH_STORES(VisitFailure);

}  // namespace
