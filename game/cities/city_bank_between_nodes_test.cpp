// The city bank's transfer while several callers play at once: the receiver's dollars and
// the sender's city bank in one change of the player file.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

#include "game/cities/city_bank.h"
#include "game/testing/between_nodes.h"

namespace {

class CityBankBetweenNodes : public BetweenNodes {
 public:
  // Each player starts with 50 on hand, so Ann with 5000 and Bob with 1000 in the bank make 6100
  // dollars in the game.
  static user_base player(const std::string& name, int i, float citybank) {
    user_base u = make_player(name, "~!" + name, i);
    u.date = 7;
    u.currency = 50;
    u.citybank = citybank;
    return u;
  }
  // Pocket and bank of every player added up. A transfer only moves dollars, so a changed sum
  // gives away one that was half made.
  static double dollars_of(const PlayerTable& t) {
    double sum = 0;
    for (const user_base& u : t.players) sum += static_cast<double>(u.currency) + u.citybank;
    return sum;
  }
};

TEST_F(CityBankBetweenNodes, OtherNodesActingBeforeTheTransferIsMade) {
  struct Case {
    const char* what;
    std::function<void(CityBankBetweenNodes&)> other;
    // Ann's bank ends at 5000 - 700 = 4300 when the transfer goes through. Bob's pocket ends at 50
    // + 700 = 750, or at 20 + 700 = 720 when his own spending was saved first.
    float ann_citybank, bob_currency, bob_citybank;
    // Bob's spending takes 50 - 20 = 30 out of the game; removing him takes his 50 + 1000 = 1050.
    double spent;  // the dollars the other node's caller spent or took out of the game
    bool gone;
    const char* told;
  } cases[] = {
      {"nothing meanwhile", [](CityBankBetweenNodes&) {}, 4300, 750, 1000, 0, false, ""},
      {"Bob sends Ann $200 meanwhile",
       [](CityBankBetweenNodes& t) {
         t.other_node([](PlayerTable& p) {
           p.players[static_cast<size_t>(p.find("Bob"))].citybank -= 200;
           p.players[static_cast<size_t>(p.find("Ann"))].currency += 200;
         });
       },
       4300, 750, 800, 0, false, ""},
      {"Bob's node saves his spending",
       [](CityBankBetweenNodes& t) {
         t.other_node(
             [](PlayerTable& p) { p.players[static_cast<size_t>(p.find("Bob"))].currency = 20; });
       },
       4300, 720, 1000, 30, false, ""},
      {"Bob is removed meanwhile",
       [](CityBankBetweenNodes& t) {
         t.other_node([](PlayerTable& p) { p.players.erase(p.players.begin() + p.find("Bob")); });
       },
       5000, 0, 0, 1050, true, "That player is no longer in the game. Nothing was sent."},
  };
  const std::string keys = "1\ry700\r";
  for (const Case& c : cases) {
    // The other node acts before the first key, after the player number, after the y, or in the
    // middle of the amount, when only 70 has been typed.
    for (size_t split : {0, 2, 3, 5}) {
      SCOPED_TRACE(std::string(c.what) + ", after key " + std::to_string(split));
      caller.sent.clear();
      start({player("Ann", 0, 5000), player("Bob", 1, 1000)});
      keys_around(keys.substr(0, split), keys.substr(split) + " ", [&] { c.other(*this); });
      // Taken before send_money runs, and so before the other node acts, which is why its spending
      // is subtracted below.
      const double before = dollars_of(file());
      send_money();
      const PlayerTable after = file();
      EXPECT_DOUBLE_EQ(dollars_of(after), before - c.spent);
      EXPECT_FLOAT_EQ(in_file("Ann").citybank, c.ann_citybank);
      EXPECT_FLOAT_EQ(cur().citybank, c.ann_citybank);
      if (!c.gone) {
        EXPECT_TRUE(each_once(after, {"Ann", "Bob"}));
        EXPECT_FLOAT_EQ(in_file("Bob").currency, c.bob_currency);
        EXPECT_FLOAT_EQ(in_file("Bob").citybank, c.bob_citybank);
      } else {
        EXPECT_EQ(count(c.told), 1u) << sent();
      }
      const std::string mail = file_exists("zorvmess.txt") ? read_file("zorvmess.txt") : "";
      EXPECT_EQ(mail.find("Sent you $700.00") != std::string::npos, !c.gone) << mail;
      // The notice would otherwise still be there for the next case and hide a missing or wrongly
      // sent one.
      std::remove((dir_ + "zorvmess.txt").c_str());
      caller.incoming.clear();
      caller.held.clear();
      release_record_stores();
    }
  }
}

TEST_F(CityBankBetweenNodes, ACrashAtAnyWriteMovesBothAmountsOrNeither) {
  after_every_crash(
      [&] {
        std::remove((dir_ + "zorvmess.txt").c_str());
        start({player("Ann", 0, 5000), player("Bob", 1, 1000)});
        caller.push("1\ry700\r ");
      },
      [] { send_money(); },
      [&] {
        const PlayerTable after = file();
        EXPECT_DOUBLE_EQ(dollars_of(after), 6100);
        EXPECT_TRUE(each_once(after, {"Ann", "Bob"}));
        // Whole dollars of this size are exact in a float, so == is fit here. Either both starting
        // amounts remain or both have moved by 700; 4300 with 50 would mean lost dollars.
        const float ann = in_file("Ann").citybank, bob = in_file("Bob").currency;
        EXPECT_TRUE((ann == 5000 && bob == 50) || (ann == 4300 && bob == 750)) << ann << " " << bob;
      });
}

}  // namespace
