// Messages in the prompt area break between words, and a path longer than its value cell
// shows its end.
#include <gtest/gtest.h>

#include <sstream>

#include "cfg/cfg_testing.h"
#include "records/field.h"

namespace cfg {
namespace {

using MessageRows = CfgTest;

// The words of `text`, in order.
std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A 59-character path without its final / does not fit: the message about it is wider than
// a row, and its words stay whole.
TEST_F(MessageRows, ANoticeWiderThanARowBreaksBetweenWords) {
  write_config(sample());
  repeat(kDown, 5);
  keys({kEnter});
  type(std::string(59, 'p'));
  keys({kEnter, ' '});
  repeat(kDown, 6);
  keys({kEnter});
  ASSERT_EQ(run(), 0);
  const console::Screen& s = at_key(5 + 1 + 59 + 1);  // the notice waits for its key
  const std::string told =
      "With its final / the path has 60 characters; 59 fit. The old path stays. Press any key.";
  std::string shown;
  for (int row = 22; row <= 25; ++row) shown += s.row_text(row) + " ";
  EXPECT_EQ(words(shown), words(told)) << s.row_text(22) << "\n" << s.row_text(23);
}

// The value cell holds 38 characters of a path: a longer one shows "..." and its end,
// which is where the file name is.
TEST_F(MessageRows, APathLongerThanItsCellShowsItsEnd) {
  config c = sample();
  const std::string ans = "/srv/bbs/doors/zorv/bulletins/today/players_ansi.ans";  // 52
  copy_field(c.bull_path_ans, ans);
  copy_field(c.bull_path_txt, "/bbs/zorv/bull.txt");
  write_config(c);
  keys({kUp, kEnter});
  ASSERT_EQ(run(), 0);
  const console::Screen& s = at_key(0);
  EXPECT_EQ(text(s, 4, 39, 80), pad(": ..." + ans.substr(ans.size() - 35) + " ", 42));
  EXPECT_EQ(text(s, 5, 39, 80), pad(": /bbs/zorv/bull.txt ", 42));  // a short one as it is
}

}  // namespace
}  // namespace cfg
