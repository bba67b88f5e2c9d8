/*
 * Checks the exact bytes that putscol sends to the caller and putfcol writes to a stream, and the
 * helpers that count or strip colour codes. Screen tests compare sent(), which builds up until
 * cleared; file tests point g.stream at a memory buffer.
 */
#include "game/core/colour_text.h"

#include <cstdio>

#include "game/testing/session.h"

namespace {

// Output tests run the door in remote mode without a whole visit.
class ColourText : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    td.TDBaudRate = 2400;
  }
  // What putfcol writes with `ansi`.
  std::string file_text(const std::string& s, int ansi, int newline = 0, int blank = 0) {
    char* buf = nullptr;
    size_t len = 0;
    g.stream = open_memstream(&buf, &len);
    g.ansi = ansi;
    putfcol(s, newline, blank);
    // Closing flushes the stream and brings buf and len up to date, so it must come before the
    // copy; the buffer is then ours to free.
    std::fclose(g.stream);
    std::string out(buf, len);
    std::free(buf);
    return out;
  }
};

const std::string kGreen = "\x1b[0;32;40m";

TEST_F(ColourText, CodesSetColoursAndLeaveGreen) {
  struct {
    std::string in, want;
  } cases[] = {
      {"~!Ann", "\x1b[0;1;33;40mAnn" + kGreen},
      {"~7w", "\x1b[0;1;37;40mw" + kGreen},  // ~7 is white on the terminal
      {"a~xb", "ab" + kGreen},               // unknown code: nothing
      {"end~", "end" + kGreen},              // trailing ~ dropped
      {"", kGreen},
  };
  for (auto& c : cases) {
    caller.sent.clear();
    putscol(c.in, 0, 0);
    EXPECT_EQ(sent(), c.want) << c.in;
  }
}

TEST_F(ColourText, PaddingCountsPrintedCharactersOnly) {
  putscol("~!Ann", 1, 10);
  // Three characters are printed and the code counts for nothing, so seven spaces fill the width
  // of 10.
  EXPECT_EQ(sent(), "\n\r\x1b[0;1;33;40mAnn       " + kGreen);
}

TEST_F(ColourText, KnightMarkPrintsTheNewKnight) {
  g.new_knight = "~^Sir Bo";
  putscol("Hail \x8E!", 0, 3);
  EXPECT_EQ(sent(), "Hail \x1b[0;1;31;40mSir Bo" + kGreen + "!" + kGreen);
}

TEST_F(ColourText, AKnightWhoseNameHoldsTheMarkPrintsItOnce) {
  g.new_knight = "Sir \x8E";
  putscol("\x8E!", 0, 0);
  EXPECT_EQ(sent(), "Sir \x8E" + kGreen + "!" + kGreen);
}

TEST_F(ColourText, MorePromptAtTheTwentyFirstLineFeed) {
  keys("x");
  std::string text;
  for (int i = 0; i < 25; ++i) text += "line\n";
  putscol(text, 0, 0);
  size_t more = sent().find("<More>");
  ASSERT_NE(more, std::string::npos);
  // 20 line feeds come before the prompt, and the 21st right after it.
  std::string before = sent().substr(0, more);
  // The prompt opens with two line breaks of its own, sent before its text.
  EXPECT_EQ(std::count(before.begin(), before.end(), '\n'), 20 + 2);
  // The count restarts at the prompt, and the four feeds left of the 25 are too few for another.
  EXPECT_EQ(sent().find("<More>", more + 1), std::string::npos);
  EXPECT_EQ(sent().substr(more + 6, kGreen.size()), kGreen);  // the prompt leaves green
}

TEST_F(ColourText, FilesGetAnsiSequencesOrNothing) {
  EXPECT_EQ(file_text("~7x", 1), "\x1b[0;37mx\x1b[0;32m");  // light grey in files
  EXPECT_EQ(file_text("~!A~^b~q", 1, 1, 4), "\n\x1b[1;33mA\x1b[1;31mb  \x1b[0;32m");
  // Without ANSI the mark byte is written as it is and counts as printed: three characters, then
  // two spaces to reach 5.
  EXPECT_EQ(file_text("~!A~^b\x8E", 0, 0, 5), "Ab\x8E  ");
}

TEST_F(ColourText, MkBlankCountsTwoPerTilde) {
  EXPECT_EQ(mk_blank("~!Ann~2"), 4);
  EXPECT_EQ(strip_colour_codes("~!An~^n"), "Ann");
}

}  // namespace
