// End to end on the real zorv program: the time module to New York and back, and a
// caller who hangs up in New York and finds himself there again at his next log-on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "records/record_file.h"
#include "records/record_samples.h"
#include "tests/e2e/caller_testing.h"
#include "tests/e2e/zorv_run.h"

namespace {

// One visit of the caller Ann Teller on a pair of pipes, the caller's side played by the
// test: each key is typed once the text it answers has shown.
class Visit {
 public:
  explicit Visit(const GameDir& game) {
    EXPECT_EQ(pipe2(to_door_, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(from_door_, O_CLOEXEC), 0);
    zorv_ = std::make_unique<Zorv>(
        game.path(), std::vector<std::string>{"door.cfg"},
        std::vector<std::pair<int, int>>{{0, to_door_[0]}, {1, from_door_[1]}});
    close(to_door_[0]);
    close(from_door_[1]);
  }
  ~Visit() {
    for (int fd : {to_door_[1], from_door_[0]})
      if (fd >= 0) close(fd);
  }
  // Waits for `text`, then types `keys`.
  bool at(const std::string& text, const std::string& keys = "") {
    const bool shown = read_until(from_door_[0], got_, text, 10, from_);
    if (shown) from_ = got_.find(text, from_) + text.size();  // the next text comes after this one
    if (shown && !keys.empty()) send_all(to_door_[1], keys);
    return shown;
  }
  // Answers the ANSI query and goes past the opening screen into the village (or the city
  // the caller left the game in).
  bool enter() { return at(kQuery, "\x1b[24;80R") && at("ZORV ", " ") && at(kMenu, "p"); }
  void hang_up() {
    close(to_door_[1]);
    to_door_[1] = -1;
  }
  int end() { return zorv_->wait(); }
  const std::string& got() const { return got_; }

 private:
  int to_door_[2] = {-1, -1}, from_door_[2] = {-1, -1};
  std::unique_ptr<Zorv> zorv_;
  std::string got_;
  size_t from_ = 0;
};

class CityE2e : public testing::Test {
 protected:
  void SetUp() override {
    signal(SIGPIPE, SIG_IGN);
    game.door_cfg("GAP");
    game.door_sys("Ann Teller");
    user_base ann = sample_player("Ann Teller", "~!Ann", 0);
    ASSERT_TRUE(write_records(game.path() + "userbase.dat", &ann, 1));
  }
  user_base saved() const {
    std::vector<user_base> ps;
    read_records(game.path() + "userbase.dat", ps);
    return ps.empty() ? user_base{} : ps[0];
  }
  GameDir game;
};

TEST_F(CityE2e, ToNewYorkAndBack) {
  Visit v(game);
  ASSERT_TRUE(v.enter());
  ASSERT_TRUE(v.at(kMenu, "t"));
  ASSERT_TRUE(v.at("2000", " ")) << v.got();  // the last year of the journey out
  ASSERT_TRUE(v.at("eturn to 12th Century", "r")) << v.got();
  ASSERT_TRUE(v.at("1200", " ")) << v.got();  // the last year of the journey back
  ASSERT_TRUE(v.at(kMenu, "q"));
  ASSERT_TRUE(v.at("go to sleep", " "));
  EXPECT_EQ(v.end(), 0);
  EXPECT_NE(v.got().find("1300"), std::string::npos);
  EXPECT_NE(v.got().find("1900"), std::string::npos);
  const user_base u = saved();
  EXPECT_EQ(u.place_in, 0);
  EXPECT_EQ(u.village, 1);
}

TEST_F(CityE2e, HangUpInNewYorkResumesThere) {
  {
    Visit v(game);
    ASSERT_TRUE(v.enter());
    ASSERT_TRUE(v.at(kMenu, "t"));
    ASSERT_TRUE(v.at("2000", " "));
    ASSERT_TRUE(v.at("alk down street", "g"));
    ASSERT_TRUE(v.at("flag down a cab"));
    v.hang_up();
    EXPECT_EQ(v.end(), 0);
  }
  const user_base left = saved();
  EXPECT_EQ(left.place_in, 1);
  EXPECT_EQ(left.bench, 0);

  Visit v(game);
  ASSERT_TRUE(v.enter());
  ASSERT_TRUE(v.at("NEW YORK AIRPORT")) << v.got();
  ASSERT_TRUE(v.at(kMenu, "q"));
  ASSERT_TRUE(v.at("go to sleep.", " "));
  EXPECT_EQ(v.end(), 0);
  EXPECT_EQ(v.got().find("You wake up"), std::string::npos);
  const user_base u = saved();
  EXPECT_EQ(u.place_in, 1);
  EXPECT_EQ(u.bench, 1);
}

}  // namespace
