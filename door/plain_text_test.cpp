/*
 * Runs the door's writes for each case through one filter and compares the text that is left.
 */
#include "door/plain_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PlainCase {
  const char* what;
  std::vector<std::string> writes;  // the door's writes, one after the other
  std::string expected;
};

// One filter takes the whole list, so a sequence cut between two writes is still recognised; the
// next case starts with a fresh one.
std::string filtered(const std::vector<std::string>& writes) {
  PlainFilter filter;
  std::string out;
  for (const std::string& w : writes) filter.pass(w.data(), w.size(), out);
  return out;
}

TEST(PlainText, KeepsTextAndDropsSequencesAndArt) {
  // In the split case the state is 1 after ESC, 2 after the bracket and back to 0 at m, so only x
  // and y stay.
  const std::vector<PlainCase> cases = {
      {"plain text", {"Enter selection ? >"}, "Enter selection ? >"},
      {"line ends", {"one\n\rtwo\r\n"}, "one\n\rtwo\r\n"},
      {"colour", {"\x1b[1;33mGold\x1b[0m"}, "Gold"},
      {"clear and home", {"\x1b[2J\x1b[HTop"}, "Top"},
      {"cursor move", {"a\x1b[12;40Hb"}, "ab"},
      {"two-byte sequence",
       {"a\x1b"
        "7b"},
       "ab"},
      {"split sequence", {"x\x1b", "[1;", "32my"}, "xy"},
      {"box and block", {"\xC9\xCD\xBB|\xB0\xB1\xB2\xDB\xDF|"}, "||"},
      {"accented letters stay", {"caf\x82 \x84"}, "caf\x82 \x84"},
      {"bullet outside the art range", {"\xFE note"}, "\xFE note"},
  };
  for (const PlainCase& c : cases) EXPECT_EQ(filtered(c.writes), c.expected) << c.what;
}

}  // namespace
