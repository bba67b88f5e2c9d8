// The ranked player list: its rows, the ranking and the list on the caller's screen.
#include "game/core/player_list.h"

#include <gtest/gtest.h>

#include "game/testing/session.h"
#include "records/field.h"

namespace {

// The helpers fill the table through user_rec, so the same cases hold whether the players live in
// the array or in expanded memory.
class PlayerList : public BothStores {
 public:
  void table(const std::vector<user_base>& players) {
    // The count is set before the records are stored: in the Debug build user_rec aborts on an
    // index above g.user_cnt.
    g.user_cnt = static_cast<int>(players.size());
    for (size_t i = 0; i < players.size(); ++i) user_rec(static_cast<int>(i)) = players[i];
  }
  static std::vector<std::string> ranked_aliases() {
    std::vector<std::string> out;
    // The bound is g.user_cnt and not g.list.size(), because int_list grows the list but never
    // shrinks it; rows of an earlier, longer table may still follow.
    for (int i = 0; i < g.user_cnt; ++i)
      out.emplace_back(field_text(g.list[static_cast<size_t>(i)].alias));
    return out;
  }
  static user_base with_experience(const std::string& alias, int32_t experience) {
    auto u = make_player(alias, alias, 0);
    u.experience = experience;
    return u;
  }
};

TEST_P(PlayerList, RowsHoldAnyExperienceAndLevel) {
  // The last two rows are the limits of the 32-bit and 16-bit fields. The lowest experience is
  // written as a subtraction because 2147483648 alone does not fit an int.
  struct {
    int32_t experience;
    int16_t level;
    const char *exp_text, *level_text;
  } cases[] = {
      {0, 1, "0", "1"},
      {999999999, 12, "999999999", "12"},
      {1000000000, 100, "1000000000", "100"},
      {2147483647, 32767, "2147483647", "32767"},
      {-2147483647 - 1, -32768, "-2147483648", "-32768"},
  };
  for (auto& c : cases) {
    auto u = make_player("A", "~!A", 0);
    u.experience = c.experience;
    u.level = c.level;
    table({u});
    int_list();
    EXPECT_EQ(field_text(g.list[0].experience), c.exp_text);
    EXPECT_EQ(field_text(g.list[0].level), c.level_text);
  }
}

TEST_P(PlayerList, RowTextsComeFromTheRecord) {
  auto dead = make_player("A", "~^Dora", 0);
  // 2 is killed_asleep; row_of shows every status other than alive as dead.
  dead.status = 2;
  copy_field(dead.role, "~%Knight");
  copy_field(dead.gender, "~*F");
  table({dead, make_player("B", "~!Bob", 1)});
  int_list();
  EXPECT_EQ(field_text(g.list[0].alias), "~^Dora");
  EXPECT_EQ(field_text(g.list[0].stat), "~4Dead");
  EXPECT_EQ(field_text(g.list[0].role), "~%Knight");
  EXPECT_EQ(field_text(g.list[0].gender), "~*F");
  EXPECT_EQ(field_text(g.list[1].stat), "~=Alive");
}

// The pass exchanges only on strictly greater experience, which is not a stable sort:
// a5 b7 c5 d9 becomes d9 b7 c5 a5.
TEST_P(PlayerList, RankingIsTheExchangePass) {
  // With a first, b7 and then d9 are exchanged into its place, giving d9 a5 c5 b7; b7 then changes
  // places with a5, which leaves a behind c.
  table({with_experience("a", 5), with_experience("b", 7), with_experience("c", 5),
         with_experience("d", 9)});
  int_list();
  sort_list();
  EXPECT_EQ(ranked_aliases(), (std::vector<std::string>{"d", "b", "c", "a"}));
  table({with_experience("x", 3), with_experience("y", 3), with_experience("z", 3)});
  int_list();
  sort_list();
  EXPECT_EQ(ranked_aliases(), (std::vector<std::string>{"x", "y", "z"}));
  // Compared as text, "999999999" would rank above "2000000000"; sort_list compares the numbers.
  table({with_experience("small", 999999999), with_experience("big", 2000000000)});
  int_list();
  sort_list();
  EXPECT_EQ(ranked_aliases(), (std::vector<std::string>{"big", "small"}));
}

TEST_P(PlayerList, AliasesCompareWithoutColoursAndCase) {
  struct {
    const char *a, *b;
    int sign;
  } cases[] = {
      {"~!Bob", "~^BOB", 0}, {"Bob", "~!b~2o~3b", 0}, {"~!Ann", "~!Bob", -1},
      {"~!Bob", "~!Ann", 1}, {"~!Bo", "~!Bob", -1},   {"~", "", 0},
  };
  for (auto& c : cases) {
    const int r = aliascmp(c.a, c.b);
    // strcasecmp promises only the sign of its result, so it is reduced to -1, 0 or 1 before
    // comparing.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
}

// The list on the screen: with more than 16 rows a "<more>" pause after the 16th.
TEST_P(PlayerList, TheScreenListPausesAfterSixteenRows) {
  for (int players : {15, 16, 17}) {
    SCOPED_TRACE(players);
    // Each count needs a fresh session, and the one set up for the test or the previous count must
    // be closed first.
    TearDown();
    SetUp();
    caller_answers_ansi(false);
    std::vector<user_base> ps;
    for (int i = 0; i < players; ++i) {
      auto u =
          make_player(i == 0 ? "Ann Smith" : "P" + std::to_string(i), "~!P" + std::to_string(i), i);
      // Experience falls as the index rises, so the ranking keeps record order: P15 is the 16th
      // row and P16 the 17th.
      u.experience = 1000 - i;
      u.date = 7;
      ps.push_back(u);
    }
    write_players(ps);
    keys(" l  q");
    EXPECT_EQ(play(), 0);
    const std::string& out = sent();
    const size_t more = out.find("<more>");
    const size_t prompt = out.find("Press any key to continue");
    const size_t row16 = out.find(" P15 "), row17 = out.find(" P16 ");
    ASSERT_NE(prompt, std::string::npos);
    // Exactly 16 rows already pause, though no row follows; only 15 go without.
    if (players < 16) {
      EXPECT_EQ(more, std::string::npos);
      continue;
    }
    ASSERT_NE(more, std::string::npos);
    EXPECT_LT(row16, more);
    EXPECT_LT(more, prompt);
    EXPECT_EQ(out.find("<more>", more + 1), std::string::npos);
    EXPECT_EQ(out.substr(more + 6, 1), "\r");  // the carriage return after the key
    if (players == 17) {
      EXPECT_LT(more, row17);
    }
  }
}

TEST_P(PlayerList, TheScreenListLayout) {
  caller_answers_ansi(false);
  auto u = make_player("Ann Smith", "~!Bob", 0);
  u.experience = 1234567890;
  u.level = 100;
  u.date = 7;
  write_players({u});
  // Level 100 is past the twelve, and mend_level keeps it only while its monster file exists;
  // otherwise the row would show 12.
  write_level_file(100);
  keys(" l q");
  EXPECT_EQ(play(), 0);
  // Padding leaves colour codes out: "Bob" fills 28 columns with 25 spaces, the ten digits fill 15
  // with 5, and "Page" fills 15 with 11.
  const std::string want =
      "\f                 There are currently 1  users playing this game"
      "\n\r Player            \t     Experience   Level   Status     Role       Gender "
      "\n\r<*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*>\n\r"
      "\n\r Bob" +
      std::string(25, ' ') + "1234567890" + std::string(5, ' ') + "100    Alive     Page" +
      std::string(11, ' ') +
      "M"
      "\n\r\n\rPress any key to continue";
  EXPECT_NE(sent().find(want), std::string::npos) << sent();
}

ZORV_BOTH_STORES(PlayerList);

}  // namespace
