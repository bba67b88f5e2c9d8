// The two bulletins written at exit, compared byte for byte with texts made by hand from
// their layout: header lines, then one row per player ranked by experience, each field
// filled up with spaces to its width (alias 28, experience 15, level 7, status 10, role
// 15) without counting colour codes; DOS line ends.
#include "game/board/bulletins.h"

#include <gtest/gtest.h>

#include "game/testing/session.h"
#include "records/field.h"

namespace {

std::string sp(int n) { return std::string(static_cast<size_t>(n), ' '); }

const std::string kRule =
    "<*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*>";

// Bob (150, the caller), Dora (1200, dead) and Zed (2,000,000,000 at level 100, an alias
// without a colour code), in this record order.
class Bulletins : public BothStores {
 public:
  void SetUp() override {
    BothStores::SetUp();
    auto bob = make_player("Ann Smith", "~!Bob", 0);
    bob.experience = 150;
    bob.level = 2;
    copy_field(bob.gender, "~*F");
    auto dora = make_player("Carl", "~^Dora", 1);
    dora.experience = 1200;
    dora.level = 3;
    dora.status = 1;
    copy_field(dora.role, "~%Knight");
    auto zed = make_player("Eve", "Zed", 2);
    zed.experience = 2000000000;
    zed.level = 100;
    write_players({bob, dora, zed});
  }
};

TEST_P(Bulletins, PlainBulletinOfThreePlayers) {
  keys(" q");
  ASSERT_EQ(play(), 0);
  const std::string want =
      sp(17) +
      "There are currently 3  users playing this game\r\n"
      " Player            \t     Experience   Level   Status     Role       Gender \r\n" +
      kRule +
      "\r\n"
      "\r\n"
      " Zed" +
      sp(25) + "2000000000" + sp(5) + "100" + sp(4) + "Alive" + sp(5) + "Page" + sp(11) +
      "M\r\n"
      " Dora" +
      sp(24) + "1200" + sp(11) + "3" + sp(6) + "Dead" + sp(6) + "Knight" + sp(9) +
      "M\r\n"
      " Bob" +
      sp(25) + "150" + sp(12) + "2" + sp(6) + "Alive" + sp(5) + "Page" + sp(11) + "F";
  EXPECT_EQ(read_file("bull.txt"), want);
}

TEST_P(Bulletins, AnsiBulletinOfThreePlayers) {
  keys(" q");
  ASSERT_EQ(play(), 0);
  const std::string e = "\x1b", g = "\x1b[0;32m";  // every field ends in green
  const std::string want =
      e + "[40m" + e + "[2J" + e + "[16C" + e + "[;1m" +
      "There are currently 3  users playing this game\r\n"
      " " +
      e + "[1;32m" +
      " Player            \t   Experience   Level   Status     Role       Gender \r\n" + e +
      "[1;33m" + kRule +
      "\r\n"
      "\r\n"
      " " +
      g + "Zed" + sp(25) + g + "2000000000" + sp(5) + g + "100" + sp(4) + g + e + "[1;37mAlive" +
      sp(5) + g + e + "[1;37mPage" + sp(11) + g + e + "[1;35mM" + g +
      "\r\n"
      " " +
      g + e + "[1;31mDora" + sp(24) + g + "1200" + sp(11) + g + "3" + sp(6) + g + e + "[0;31mDead" +
      sp(6) + g + e + "[1;36mKnight" + sp(9) + g + e + "[1;35mM" + g +
      "\r\n"
      " " +
      g + e + "[1;33mBob" + sp(25) + g + "150" + sp(12) + g + "2" + sp(6) + g + e + "[1;37mAlive" +
      sp(5) + g + e + "[1;37mPage" + sp(11) + g + e + "[1;35mF" + g + e + "[0m";
  EXPECT_EQ(read_file("bull.ans"), want);
}

// Both files are replaced whole: an old, longer bulletin leaves nothing behind.
TEST_P(Bulletins, AnOldBulletinIsReplacedWhole) {
  write_file("bull.txt", std::string(5000, '#'));
  keys(" q");
  ASSERT_EQ(play(), 0);
  EXPECT_EQ(read_file("bull.txt").find('#'), std::string::npos);
  EXPECT_EQ(read_file("bull.txt").substr(0, 17), sp(17));
}

// The player file is written before the bulletins, the statistics after them.
TEST_P(Bulletins, ABulletinThatCannotBeWrittenEndsWithCodeOne) {
  copy_field(conf.bull_path_txt, dir_ + "no such directory/bull.txt");
  write_config();
  keys(" q");
  testing::internal::CaptureStderr();
  EXPECT_EQ(play(), 1);
  testing::internal::GetCapturedStderr();
  EXPECT_NE(sent().find("cannot open file\n"), std::string::npos);
  EXPECT_EQ(players().at(0).date, 7);
  EXPECT_TRUE(file_exists("bull.ans"));
  EXPECT_EQ(stats().users_on_today, 0);  // only the start-up's creation of the file
}

ZORV_BOTH_STORES(Bulletins);

}  // namespace
