// The monsters of a level and the king's ball text.
#include "game/hills/monsters.h"

#include <gtest/gtest.h>

#include "game/testing/session.h"
#include "game/village/king_ball.h"
#include "records/field.h"

namespace {

class Monsters : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    g.conf = conf;
    td.TDBaudRate = 2400;
  }
  int load(int level) {
    g.level_ = level;
    openmon();
    return g.mon_cnt;
  }
};

TEST_F(Monsters, WholeRecordsUpToTheThirteenSlots) {
  write_level_file(3, 12);
  EXPECT_EQ(load(3), 12);
  EXPECT_EQ(field_text(g.mon[11].mdes), "monster 3.11");
  EXPECT_EQ(g.mon[11].mhitpt, 30);
  write_level_file(4, 5);
  // Seven extra bytes are less than a record, so the count stays 5. Level 3 filled 12 slots before
  // this, which makes a stale slot 5 visible.
  write_file("level_04.dat", read_file("level_04.dat") + "partial");
  EXPECT_EQ(load(4), 5);
  EXPECT_EQ(g.mon[5].mhitpt, 0);  // nothing left over from level 3
  // Seven records more than there are slots: the count is min(20, 13) = 13.
  write_level_file(5, 20);
  EXPECT_EQ(load(5), 13);
}

TEST_F(Monsters, FoundWhateverTheCase) {
  ::unlink((dir_ + "level_07.dat").c_str());
  write_level_file(7, 12);
  ::rename((dir_ + "level_07.dat").c_str(), (dir_ + "LEVEL_07.DAT").c_str());
  EXPECT_EQ(load(7), 12);
}

TEST_F(Monsters, AMissingFileEndsTheProgram) {
  ::unlink((dir_ + "level_02.dat").c_str());
  // The end of the program arrives here as a ProgramEnded exception carrying the exit code; a
  // normal return from load() is the failure.
  try {
    load(2);
    FAIL() << "openmon returned";
  } catch (const ProgramEnded& end) {
    EXPECT_EQ(end.code, 1);
  }
  EXPECT_EQ(sent(), "cannot open " + dir_ + "level_02.dat\n\r");
  EXPECT_GE(clock.now_ms, 10000);
}

// The ball text chosen by knighthoods, read as a DOS text file.
TEST_F(Monsters, BallTextByKnighthoods) {
  write_file("kingb_01.txt", "First ball\r\nof \x8E\r\n\x1a junk after the end");
  write_file("KINGB_02.TXT", "Second ball\r\n");
  g.user_cnt = 1;
  user_rec(0) = make_player("Ann Smith", "~!Bob", 0);
  // With two texts in the family, 1 and 2 choose their own and 3 wraps to 3 mod 2 = 1. The
  // expected text stops before the 0x1A byte, and each CR LF has become one newline.
  struct {
    int games_won;
    const char* text;
  } cases[] = {{1, "First ball\nof \x8E\n"}, {2, "Second ball\n"}, {3, "First ball\nof \x8E\n"}};
  for (auto& c : cases) {
    user_rec(0).games_won = static_cast<int16_t>(c.games_won);
    open_ball();
    EXPECT_EQ(g.ball_buf, c.text) << c.games_won;
  }
  // Longer than kBallTextMax, so the text must come out cut to exactly that size.
  write_file("kingb_01.txt", std::string(6000, 'b'));
  user_rec(0).games_won = 1;
  open_ball();
  EXPECT_EQ(g.ball_buf.size(), static_cast<size_t>(kBallTextMax));
}

TEST_F(Monsters, FilesizeLeavesThePosition) {
  write_file("f.bin", std::string(1234, 'z'));
  std::FILE* f = std::fopen((dir_ + "f.bin").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  // Position 100 is neither the start nor the end, so a rewind would not pass for a restored
  // position.
  std::fseek(f, 100, SEEK_SET);
  EXPECT_EQ(filesize(f), 1234);
  EXPECT_EQ(std::ftell(f), 100);
  std::fclose(f);
}

}  // namespace
