// The purge of the mail file after the caller has read his messages.
#include "game/board/mail.h"
#include "game/testing/direct_call.h"

namespace {

class MailPurge : public DirectCall {};

// Found by the text-file fuzz target (fuzz/corpus/text_files/mail_line_of_a_cr): a body
// line holding only a CR. The reader and the rewrite now both take it for the empty line
// that ends a message; before, the reader did not, the rewrite wrote it back empty, and
// the rest of Bob's message came back as a new message for Ann.
TEST_F(MailPurge, ALineOfOnlyACrEndsTheMessageBeforeAndAfterTheRewrite) {
  table({make_player("Ann Smith", "Ann", 0), make_player("Bob Jones", "Bob", 1)});
  write_file(kMailFile,
             "ANN\r\nBob~=\r\nHello Ann\r\n\r\n"
             "BOB\r\n`\r\nA notice\n\r\r\n"
             "ANN\r\n`\r\nGold for you\r\n\r\n");
  keys(std::string(40, ' '));
  EXPECT_EQ(read_message(), 1);
  EXPECT_EQ(g.mail_shown, 2);
  EXPECT_EQ(kill_message(), 1);
  EXPECT_EQ(read_file(kMailFile), "BOB\r\n`\r\nA notice\r\n\r\n");
  EXPECT_EQ(read_message(), 0);
}

}  // namespace
