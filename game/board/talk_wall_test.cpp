/*
 * Plays visits to the talk wall with scripted keys, then compares the file left on disk with the
 * text the caller was sent. Most cases seed the wall through wall_of, whose numbered lines show
 * which one was dropped or kept. The limits tested are those of talk_wall.cpp: 10 lines a page, 26
 * lines a wall, 49 characters a remark.
 */
#include "game/board/talk_wall.h"

#include "game/cities/exchange.h"
#include "game/testing/comms_call.h"

namespace {

using TalkWall = Comms;

std::string wall_of(int lines) {
  std::string wall;
  for (int i = 1; i <= lines; ++i)
    wall += "~!P" + std::to_string(i) + " says \"line " + std::to_string(i) + "\"\n";
  return wall;
}

// An empty wall has no lines to page through, so the single key answers the question itself.
TEST_F(TalkWall, AMissingWallIsCreatedAndTheCallerAskedAtOnce) {
  keys("n");
  read_talk();
  EXPECT_TRUE(file_exists(kTalkFile));
  EXPECT_EQ(read_file(kTalkFile), "");
  EXPECT_EQ(seen(), "\f\n\nDo you want to put your two cents worth in? Y/[N] ->");
}

TEST_F(TalkWall, AReadingOfTwentySevenLinesShowsThemAllAndLeavesTwentySix) {
  write_text(kTalkFile, wall_of(27));
  keys("   n");  // two <More> pauses
  read_talk();
  for (int i = 1; i <= 27; ++i)
    EXPECT_NE(seen().find("line " + std::to_string(i) + "\""), std::string::npos) << i;
  EXPECT_NE(seen().find("line 10\"\n\n<More>\r\nP11"), std::string::npos) << seen();
  const std::string rest = wall_of(27).substr(wall_of(1).size());
  EXPECT_EQ(text(kTalkFile), rest);
  EXPECT_EQ(split_lines(rest).size(), 26u);
}

// 26 is the last length that passes untouched: read_talk trims only above it.
TEST_F(TalkWall, TwentySixLinesStayAsTheyAre) {
  write_text(kTalkFile, wall_of(26));
  keys("   n");
  read_talk();
  EXPECT_EQ(text(kTalkFile), wall_of(26));
}

// The percent signs would come out changed if a remark were ever used as a format string, in the
// file or on the screen.
TEST_F(TalkWall, ARemarkIsStoredAndShownAsTyped) {
  write_text(kTalkFile, wall_of(1));
  keys("y100% %s %n\r ");
  read_talk();
  EXPECT_EQ(text(kTalkFile), wall_of(1) + "~!Ann says \"100% %s %n\"\n");
  EXPECT_NE(seen().find("Enter your texts up to 50 charaters\n\n>"), std::string::npos);
  EXPECT_NE(seen().find("Texts written press a key."), std::string::npos);
  forget_sent();
  keys("n");
  read_talk();
  EXPECT_NE(seen().find("\nAnn says \"100% %s %n\"\n"), std::string::npos);
}

TEST_F(TalkWall, AnEmptyRemarkIsWrittenToo) {
  keys("\r ");
  add_talk();
  EXPECT_EQ(text(kTalkFile), "~!Ann says \"\"\n");
}

TEST_F(TalkWall, ARemarkHoldsAtMostFortyNineCharacters) {
  keys(std::string(60, 'r') + "\r ");
  add_talk();
  EXPECT_EQ(text(kTalkFile), "~!Ann says \"" + std::string(49, 'r') + "\"\n");
}

TEST_F(TalkWall, KeysPastTheEndOfARemarkBeepAndOnlyEnterEndsIt) {
  keys(std::string(49, 'r') + "DLY\r ");
  add_talk();
  EXPECT_EQ(text(kTalkFile), "~!Ann says \"" + std::string(49, 'r') + "\"\n");
  EXPECT_NE(seen().find(std::string(49, 'r') + "\a\a\a\n"), std::string::npos) << seen();
}

// Without its oldest line the wall still takes over 500 bytes, so the limit of 100 stops the
// rewrite.
TEST_F(TalkWall, ATrimThatCannotRewriteEndsAndLeavesTheWall) {
  write_text(kTalkFile, wall_of(27));
  keys("    ");
  EXPECT_EQ(with_file_size_limit(100, [] { read_talk(); }), 1);
  EXPECT_EQ(text(kTalkFile), wall_of(27));
  EXPECT_NE(seen().find("zorvtalk.txt not found"), std::string::npos);
  EXPECT_EQ(seen().find("written"), std::string::npos);
}

// The line comes to 183 characters, newline included.
TEST_F(TalkWall, ThePersonsThanksAreOneLineHoweverLong) {
  const std::string person(80, 'p'), item(36, 'i'), alias = "~!" + std::string(22, 'a');
  game_talk(person, item, alias);
  const std::string line =
      "~&The " + person + " says, \"Hey " + alias + " ~&I sure like my new " + item + ".\"\n";
  EXPECT_GT(line.size(), 180u);
  EXPECT_EQ(text(kTalkFile), line);
}

// The long line is the oldest of 27, so the trim takes it whole: lines are counted, not bytes.
TEST_F(TalkWall, ALongLineIsShownWholeAndTrimmedWhole) {
  const std::string long_line = "~&The " + std::string(150, 'p') + "\n";
  write_text(kTalkFile, long_line + wall_of(26));
  keys("   n");
  read_talk();
  EXPECT_NE(seen().find(std::string(150, 'p') + "\n"), std::string::npos);
  EXPECT_EQ(text(kTalkFile), wall_of(26));
}

}  // namespace
