/*
 * Runs whole login conversations against a real account book, limiter and log in a temporary
 * directory, with only the caller and the clock replaced. Each call plays one connection: the
 * typed lines answer the prompts in order, and the tests look at the account returned, the text
 * shown, the seconds paused or the files written. Calls on one Desk share its accounts and its
 * failure counts, so a test can follow a caller over several connections; a new Desk starts from
 * nothing.
 */
#include "server/login.h"

#include <gtest/gtest.h>

#include <deque>

#include "testsupport/temp_dir.h"

namespace {

// A caller who types the given lines, one per prompt, and then hangs up.
class ScriptedLine : public CallerLine {
 public:
  explicit ScriptedLine(std::deque<std::string> lines) : lines_(std::move(lines)) {}
  void send(const std::string& text) override { shown += text; }
  // The arguments are ignored, so a caller who idles at a prompt is not played here; running out
  // of lines is a hang-up.
  std::optional<std::string> read_line(bool, std::chrono::seconds, size_t) override {
    if (lines_.empty()) return std::nullopt;
    std::string l = lines_.front();
    lines_.pop_front();
    return l;
  }
  // Adds up the wait instead of sleeping. It does not move Desk's `now`, so no time passes for the
  // limiter.
  bool pause(std::chrono::seconds how_long) override {
    paused += how_long;
    return true;
  }
  std::string shown;
  std::chrono::seconds paused{0};

 private:
  std::deque<std::string> lines_;
};

struct Desk {
  // Declared first, so it is destroyed last, after the log and the accounts that use its files.
  TempDir dir{"login"};
  AccountBook accounts;
  LoginLimiter::Clock::time_point now{};
  LoginLimiter limiter{[this] { return now; }};
  ServerLog log;
  LoginDesk desk{accounts, limiter, log};
  Desk() {
    std::string err;
    EXPECT_TRUE(accounts.load(dir.prefix() + "accounts.dat", err)) << err;
    EXPECT_TRUE(log.open(dir.prefix() + "zorv-server.log", err)) << err;
  }
  std::optional<LoginDesk::Caller> call(std::deque<std::string> lines, std::string* shown = nullptr,
                                        std::chrono::seconds* paused = nullptr) {
    ScriptedLine line(std::move(lines));
    auto caller = desk.log_in(line, "192.0.2.7");
    if (shown) *shown = line.shown;
    if (paused) *paused = line.paused;
    return caller;
  }
};

TEST(Login, ANewNameMakesAnAccountThatLogsInLaterInAnyCase) {
  Desk d;
  auto made = d.call({"Raven", "y", "s3cret", "s3cret"});
  ASSERT_TRUE(made);
  EXPECT_EQ(made->name, "Raven");
  EXPECT_EQ(made->number, 1);
  auto again = d.call({"RAVEN", "s3cret"});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->name, "Raven") << "the account's own spelling goes to the door";
  std::string log = d.dir.read("zorv-server.log");
  EXPECT_NE(log.find("new account Raven from 192.0.2.7"), std::string::npos) << log;
  EXPECT_NE(log.find("login Raven from 192.0.2.7"), std::string::npos) << log;
  EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;
  EXPECT_EQ(d.dir.read("accounts.dat").find("s3cret"), std::string::npos);
}

// A star before the name asks for plain text; the name is the account's without it.
TEST(Login, AStarBeforeTheNameAsksForPlainText) {
  Desk d;
  std::string shown;
  auto made = d.call({"*Raven", "y", "s3cret", "s3cret"}, &shown);
  ASSERT_TRUE(made);
  EXPECT_EQ(made->name, "Raven");
  EXPECT_TRUE(made->accessible);
  EXPECT_NE(shown.find("type * before your name for plain text"), std::string::npos);
  // The star counts for one login only: it is not kept with the account.
  auto plain = d.call({"Raven", "s3cret"});
  ASSERT_TRUE(plain);
  EXPECT_FALSE(plain->accessible);
  auto again = d.call({"*raven", "s3cret"});
  ASSERT_TRUE(again);
  EXPECT_EQ(again->name, "Raven");
  EXPECT_TRUE(again->accessible);
}

TEST(Login, NewAccountConversations) {
  struct Case {
    std::deque<std::string> typed;
    bool made;
    const char* shown;
  };
  // The 25 x's are one over the limit, so the name is asked for again and Ann is the second
  // answer. In the last case the lines run out after the passwords differ, which ends the login
  // with no account.
  const Case cases[] = {
      {{"Ann", "n"}, false, "No account made."},
      {{"Ann", "y", "one", "two", "three", "three"}, true, "The two passwords differ."},
      {{std::string(25, 'x'), "Ann", "y", "pw", "pw"}, true, "at most 24 characters"},
      {{"Ann", "y", "one", "two"}, false, "The two passwords differ."},  // then hangs up
  };
  for (const Case& c : cases) {
    Desk d;
    std::string shown;
    EXPECT_EQ(d.call(c.typed, &shown).has_value(), c.made) << shown;
    EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
    EXPECT_EQ(d.accounts.find("Ann") != nullptr, c.made);
  }
}

TEST(Login, WrongPasswordsAreRefusedSlowedAndThenTheAddressIsTurnedAway) {
  Desk d;
  ASSERT_TRUE(d.call({"Meg", "y", "right", "right"}));
  std::string shown;
  std::chrono::seconds paused{0};
  // Three tries in one connection, each wrong: waits of 1 and 2 s between them.
  EXPECT_FALSE(d.call({"meg", "wrong1", "wrong2", "wrong3"}, &shown, &paused));
  EXPECT_NE(shown.find("Wrong password."), std::string::npos) << shown;
  // The wait after the last try is served too: 1 + 2 + 4 = 7 s, though no fourth try follows.
  EXPECT_EQ(paused, std::chrono::seconds(1 + 2 + 4));
  // Two more from the same address: refused for 15 minutes, even with the right password.
  EXPECT_FALSE(d.call({"Meg", "wrong4", "wrong5"}, &shown));
  EXPECT_NE(shown.find("Too many failed logins from your address. Try again in 15 minutes."),
            std::string::npos)
      << shown;
  EXPECT_FALSE(d.call({"Meg", "right"}, &shown));
  EXPECT_NE(shown.find("Try again in 15 minutes"), std::string::npos) << shown;
  // Exactly the refusal's length is enough, since the limiter ends it at `now >= refused_until`.
  d.now += std::chrono::minutes(15);
  EXPECT_TRUE(d.call({"Meg", "right"}));
  std::string log = d.dir.read("zorv-server.log");
  EXPECT_NE(log.find("failed login as meg from 192.0.2.7"), std::string::npos) << log;
  // All five wrong passwords begin with this word, so one search covers them.
  EXPECT_EQ(log.find("wrong"), std::string::npos) << "no password in the log: " << log;
}

TEST(Login, AnAccountRemovedFromTheFileIsGoneAtTheNextLogin) {
  Desk d;
  ASSERT_TRUE(d.call({"Jo", "y", "pw", "pw"}));
  // Emptied behind the desk's back, after it has made Jo's account: the next login has to go by
  // the file.
  d.dir.write("accounts.dat", "");
  std::string shown;
  EXPECT_FALSE(d.call({"Jo", "n"}, &shown));
  EXPECT_NE(shown.find("There is no account named Jo"), std::string::npos) << shown;
}

}  // namespace
