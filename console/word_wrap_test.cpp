#include "console/word_wrap.h"

#include <gtest/gtest.h>

namespace {

TEST(WrapWords, BreaksAtTheLastSpaceBeforeTheLastColumn) {
  struct {
    const char* text;
    int width, column;
    const char* wrapped;
  } cases[] = {
      {"Press any key", 80, 1, "Press any key"},      // fits: unchanged
      {"Press any key", 9, 1, "Press\r\nany key"},    // 8 columns a line
      {"Press any key", 10, 1, "Press any\r\nkey"},   // "Press any" takes the 9
      {"Press any key", 10, 3, "Press\r\nany key"},   // the first line starts at column 3
      {"a  b", 80, 1, "a  b"},                        // spaces kept where no break falls
      {"abcdefghij", 5, 1, "abcd\r\nefgh\r\nij"},     // a word longer than a line is cut
      {"one\ntwo three", 8, 1, "one\ntwo\r\nthree"},  // a line feed starts a new count
      {"", 80, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(console::wrap_words(c.text, c.width, c.column), c.wrapped);
  }
  EXPECT_EQ(console::wrap_words("Press any key", 9, 1, "\n"), "Press\nany key");
}

}  // namespace
