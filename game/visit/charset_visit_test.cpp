// Whole visits of a caller whose terminal shows UTF-8: every byte he receives, and what
// he types reaching the files in code page 437.
#include <gtest/gtest.h>

#include "door/line/charset.h"
#include "game/testing/session.h"
#include "records/field.h"

namespace {

const std::string kQueries = "\x1b[6n\b \b\b \b\b \b\b \b";
const std::string kProbe = "\x1b[6n\xC3\xA2\x1b[6n";
// The opening screen (whichever of the four is drawn): a small double box with two shades in it.
// The door sends its line ends as LF CR.
const std::string kOpening =
    "\x1b[1;33m\xC9\xCD\xCD\xBB\r\n\xBA\xB0\xB1\xBA\r\n\xC8\xCD\xCD\xBC\x1b[0m\r\n";
const std::string kOpeningSent =
    "\x1b[1;33m\xC9\xCD\xCD\xBB\n\r\xBA\xB0\xB1\xBA\n\r\xC8\xCD\xCD\xBC\x1b[0m\n\r";

class CharsetVisit : public Session {
 public:
  // A new caller registers as `alias`, enters the village and sleeps there; his terminal
  // answers the probe as one whose cursor the probe's character moved `columns`.
  std::string visit(int columns, const std::string& alias = "Bob") {
    write_opening_screens();
    caller_answers_probe(columns);
    press_key();
    register_as(alias);
    menu("p");
    menu("q");
    press_key();
    EXPECT_EQ(play(), 0);
    return sent();
  }
  void write_opening_screens() {
    for (const char* name : {"ZORVOPEN.ANS", "zorv1.ans", "zorv2.ans", "zorv3.ans"})
      write_file(name, kOpening);
  }
};

// The same visit twice, once on a CP437 terminal and once on a UTF-8 one: after the probe
// the UTF-8 caller receives exactly the CP437 caller's bytes, each one above 0x7F as its
// character in UTF-8.
TEST_F(CharsetVisit, AUtf8CallerGetsEveryByteOfTheVisitInUtf8) {
  const std::string cp437 = visit(2);
  TearDown();
  SetUp();
  const std::string utf8 = visit(1);
  ASSERT_EQ(cp437.find(kQueries + kProbe), 0u);
  ASSERT_EQ(utf8.find(kQueries + kProbe), 0u);
  const size_t after = kQueries.size() + kProbe.size();
  EXPECT_EQ(cp437.substr(after, 6), "\b \b\b \b");  // two columns erased
  EXPECT_EQ(utf8.substr(after, 3), "\b \b");        // one
  const std::string cp437_rest = cp437.substr(after + 6);
  EXPECT_NE(cp437_rest.find(kOpeningSent), std::string::npos) << cp437_rest;
  EXPECT_EQ(utf8.substr(after + 3), cp437_to_utf8(cp437_rest));
  EXPECT_NE(utf8.find("\x1b[1;33m\u2554\u2550\u2550\u2557\n\r\u2551\u2591\u2592\u2551\n\r"),
            std::string::npos);
}

TEST_F(CharsetVisit, TheSettingDecidesWithoutTheProbe) {
  for (const auto& [setting, box] : {std::pair{"CHARSET=UTF8\n", "\u2554\u2550\u2550\u2557"},
                                     std::pair{"CHARSET=CP437\n", "\xC9\xCD\xCD\xBB"}}) {
    SCOPED_TRACE(setting);
    TearDown();
    SetUp();
    write_door_cfg(setting);
    const std::string got = visit(1);  // the terminal would answer, but is not asked
    EXPECT_EQ(got.find(kProbe), std::string::npos);
    EXPECT_EQ(got.find(kQueries), 0u);
    EXPECT_NE(got.find(box), std::string::npos);
  }
}

TEST_F(CharsetVisit, ATerminalThatDoesNotAnswerTheProbeGetsCp437) {
  const std::string got = visit(0);
  EXPECT_EQ(got.find(kQueries + kProbe + "\b \b\b \b"), 0u);
  EXPECT_NE(got.find(kOpeningSent), std::string::npos) << got;
}

TEST_F(CharsetVisit, APlainTextCallerIsNotProbed) {
  caller_answers_ansi(false);
  write_door_sys("Ann Smith", false);
  const std::string got = visit(1);
  EXPECT_EQ(got.find(kProbe), std::string::npos);
  EXPECT_EQ(got.find('\x1b', kQueries.size()), std::string::npos) << "plain text after the query";
}

// The alias and a mail line typed in UTF-8 are kept in CP437; a character CP437 lacks is
// kept as "?". The caller sees his typing echoed in UTF-8.
TEST_F(CharsetVisit, TypedUtf8IsKeptInCp437) {
  write_opening_screens();
  caller_answers_probe(1);
  press_key();
  register_as("Ren\u00E9e \u2591\u20AC");
  menu("s");
  type_line("0");  // the only player: the caller himself
  keys("y");
  type_line("Gr\u00FC\u00DFe \u2592\u2593 \u4E2D");
  type_line("");
  menu("q");
  press_key();
  ASSERT_EQ(play(), 0);
  ASSERT_EQ(players().size(), 1u);
  EXPECT_EQ(field_text(players()[0].alias),
            "~!Ren\x82"
            "e \xB0?");
  EXPECT_NE(read_file("zorvmess.txt")
                .find("Gr\x81\xE1"
                      "e \xB1\xB2 ?\r\n"),
            std::string::npos)
      << read_file("zorvmess.txt");
  EXPECT_NE(sent().find("Ren\u00E9e \u2591?"), std::string::npos);
  EXPECT_EQ(sent().find("Ren\x82"), std::string::npos) << "no CP437 byte on a UTF-8 line";
}

}  // namespace
