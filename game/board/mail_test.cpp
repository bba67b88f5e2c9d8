/*
 * Drives the sending, reading and purging of mail through the Comms fixture and checks both what
 * the caller sees and what the mail file then holds. The caller is Ann, player 0, unless a test
 * changes g.cur_user; Bob is 1 and Cy is 2. Keys are queued before the call that consumes them. A
 * purge depends on what the preceding read_message noted in g, so the order within a test matters:
 * write the file, read, then purge.
 */
#include "game/board/mail.h"

#include <sys/stat.h>

#include "game/testing/comms_call.h"

namespace {

using Mail = Comms;

// Starts with a space because the sender's coloured alias stands directly before it in the body
// line.
const std::string kGoldLine = " Sent you 500 gold pieces. They were deposited to your account.\n";

// A message as text() reads the file, with "\n" line ends.
std::string message(const std::string& header, const std::string& sender, const std::string& body) {
  // The body brings its own line ends, so the last "\n" is the empty end line. With an empty body
  // the result is header, sender and end line, as in "~^CY\n~!Ann~=\n\n".
  return header + "\n" + sender + "\n" + body + "\n";
}

TEST_F(Mail, GoldNoticeHasOneBodyLineUnderTheReceiversAliasInCapitals) {
  EXPECT_EQ(send_message(500, 1), 1);
  // Compares the raw bytes, so the CR LF line ends are checked too; text() would turn them into
  // "\n".
  EXPECT_EQ(read_file(kMailFile), "~!BOB\r\n~!Ann~=\r\n~!Ann~=" + to_dos_text(kGoldLine) + "\r\n");
}

TEST_F(Mail, ATypedMessageIsStoredAsTyped) {
  keys("1\ry");
  // The second "\r" in a row enters an empty line, which ends the typing. The percent signs would
  // be altered if the text were ever used as a format string.
  keys("100% sure %s%n\rsecond line\r\r");
  EXPECT_EQ(write_mes(), 0);
  EXPECT_EQ(text(kMailFile), message("~!BOB", "~!Ann~=", "100% sure %s%n\nsecond line\n"));
  EXPECT_NE(seen().find("Enter message here  up to 20 lines enter blank to quit."),
            std::string::npos);
  EXPECT_NE(seen().find("Message sent to BOB"), std::string::npos);
}

TEST_F(Mail, AnEmptyFirstLineSendsHeaderSenderAndEndLineOnly) {
  keys("2\ry\r");
  write_mes();
  EXPECT_EQ(text(kMailFile), message("~^CY", "~!Ann~=", ""));
}

TEST_F(Mail, ATypedMessageEndsAfterTwentyLines) {
  keys("1\ry");
  for (int i = 1; i <= 25; ++i) keys("line " + std::to_string(i) + "\r");
  write_mes();
  std::string body;
  for (int i = 1; i <= 20; ++i) body += "line " + std::to_string(i) + "\n";
  EXPECT_EQ(text(kMailFile), message("~!BOB", "~!Ann~=", body));
}

// Body lines are never empty, since an empty one would end the message in the file and the rest
// would be read as a new message.
TEST_F(Mail, ALineLeftEmptyByACarriedWordDoesNotEndTheMessage) {
  // A space, then a word up to the margin: the word moves down and leaves nothing before.
  keys("1\ry");
  // The space and 73 x's make 74 characters and the y is the 75th. The 74-character word moves
  // down whole, and the line it leaves must not be stored.
  keys(" " + std::string(73, 'x') + "y" + "more\r\r");  // the y fills the line: it breaks
  write_mes();
  EXPECT_EQ(text(kMailFile), message("~!BOB", "~!Ann~=", std::string(73, 'x') + "y\nmore\n"));
}

TEST_F(Mail, AHangUpWhileTypingLeavesNothingInTheFile) {
  write_text(kMailFile, message("~^CY", "~!Bob~=", "hi\n"));
  // One line is complete and the next half typed when the line drops. The message is appended in
  // one write only after the typing ends, so neither reaches the file.
  keys("1\ryhalf a message\rand");
  hang_up_after_keys();
  EXPECT_TRUE(run([] { write_mes(); }).has_value());
  EXPECT_EQ(text(kMailFile), message("~^CY", "~!Bob~=", "hi\n"));
}

TEST_F(Mail, NoToTheConfirmationSendsNothing) {
  keys("1\rxn");
  write_mes();
  EXPECT_EQ(occurrences(seen(), "\nBob is this right y/n ->"), 2u);  // x asks again
  EXPECT_FALSE(file_exists(kMailFile));
}

TEST_F(Mail, AReaderFindsHisMailWhateverTheCaseOfHisAlias) {
  write_text(kMailFile, message("~!BOB", "~^Cy~=", "for bob\n"));
  // Nothing is purged between rounds, so the same stored header "~!BOB" must match each spelling
  // of the alias.
  for (const char* alias : {"~!Bob", "~!bob", "~!BOB"}) {
    SCOPED_TRACE(alias);
    forget_sent();
    copy_field(g.user[1].alias, alias);
    g.cur_user = 1;
    keys(" ");
    EXPECT_EQ(read_message(), 1);
    EXPECT_NE(seen().find("This message was sent by Cy\nfor bob\n\n\nPress any key to continue"),
              std::string::npos)
        << seen();
  }
}

TEST_F(Mail, ANoticeWithTheGraveAccentHasNoSenderLine) {
  write_text(kMailFile,
             message("~!ANN", "`", "Someone came by.\n") + message("~!ANN", "~!Bob~=", "Hello.\n"));
  keys("  ");
  EXPECT_EQ(read_message(), 1);
  EXPECT_EQ(seen().find("sent by"), seen().rfind("sent by"));  // once: for Bob's only
  const size_t notice = seen().find("Someone came by."),
               sender = seen().find("This message was sent by Bob");
  ASSERT_NE(notice, std::string::npos);
  EXPECT_GT(sender, notice);
}

TEST_F(Mail, NoMailShowsNothingAndAMissingFileIsCreated) {
  EXPECT_EQ(read_message(), 0);
  EXPECT_EQ(sent(), "");
  // Reading creates the absent file and still reports no mail.
  EXPECT_TRUE(file_exists(kMailFile));
  write_text(kMailFile, message("~!BOB", "~!Ann~=", "not yours\n"));
  EXPECT_EQ(read_message(), 0);
  EXPECT_EQ(seen().find("not yours"), std::string::npos);
}

TEST_F(Mail, TwoMessagesAmongOthersAreBothShownAndBothPurged) {
  const std::string others1 = message("~!BOB", "~^Cy~=", "one for bob\n"),
                    others2 = message("~^CY", "~!Bob~=", "one for cy\nline two\n");
  write_text(kMailFile, others1 + message("~!ANN", "~!Bob~=", "first\n") + others2 +
                            message("~!ANN", "`", "second\n"));
  keys("  ");
  EXPECT_EQ(read_message(), 1);
  EXPECT_EQ(occurrences(seen(), "Press any key to continue"), 2u);
  EXPECT_LT(seen().find("first"), seen().find("second"));
  EXPECT_EQ(kill_message(), 1);
  EXPECT_EQ(text(kMailFile), others1 + others2);
}

// Taking that line for a header would show Ann the rest of Cy's message, and the purge would then
// cut it out of his mail.
TEST_F(Mail, ABodyLineThatSpellsAnAliasIsNoHeader) {
  // Cy's message holds a line "~!ANN"; it is Cy's, for the reader and for the purge.
  const std::string cys = message("~^CY", "~!Bob~=", "~!ANN\nwas here\n");
  write_text(kMailFile, cys + message("~!ANN", "~!Bob~=", "yours\n"));
  keys(" ");
  read_message();
  EXPECT_EQ(occurrences(seen(), "Press any key to continue"), 1u);
  EXPECT_EQ(seen().find("was here"), std::string::npos);
  kill_message();
  EXPECT_EQ(text(kMailFile), cys);
}

TEST_F(Mail, LongLinesAreReadWholeAndKeptWhole) {
  // The gold notice is 96 characters; a news-like line may be longer.
  const std::string long_line(150, 'w');
  // Bob's long lines are never shown to Ann, but the purge writes them back and must not split or
  // shorten them.
  const std::string others = message("~!BOB", "~^Cy~=", long_line + "\n" + "~^Cy~=" + kGoldLine);
  write_text(kMailFile, others + message("~!ANN", "~!Bob~=", long_line + "\n"));
  keys(" ");
  read_message();
  EXPECT_NE(seen().find("sent by Bob\n" + long_line + "\n"), std::string::npos);
  kill_message();
  EXPECT_EQ(text(kMailFile), others);
}

TEST_F(Mail, APercentInAMessageIsShownAsTyped) {
  write_text(kMailFile, message("~!ANN", "~!Bob~=", "50% off %s%d%n\n"));
  keys(" ");
  read_message();
  EXPECT_NE(seen().find("50% off %s%d%n\n"), std::string::npos);
}

TEST_F(Mail, ThePurgeRemovesOnlyWhatWasShown) {
  write_text(kMailFile, message("~!ANN", "~!Bob~=", "seen\n"));
  keys(" ");
  read_message();
  // The notice has the same header as the message just read; it stays because the purge matches
  // the text of what was shown, not the address alone.
  send_message(500, 0);  // a notice that arrives after the reading: Ann sends herself gold
  kill_message();
  EXPECT_EQ(text(kMailFile), message("~!ANN", "~!Ann~=", "~!Ann~=" + kGoldLine));
}

TEST_F(Mail, NothingShownNothingPurged) {
  const std::string mail = message("~!ANN", "~!Bob~=", "unseen\n");
  write_text(kMailFile, mail);
  // Having nothing to remove counts as success, hence 1.
  EXPECT_EQ(kill_message(), 1);
  EXPECT_EQ(text(kMailFile), mail);
}

TEST_F(Mail, APurgeThatCannotRewriteLeavesTheFileAsItWas) {
  const std::string mail = message("~!ANN", "~!Bob~=", "mine\n") +
                           message("~!BOB", "~!Ann~=", std::string(200, 'x') + "\n");
  write_text(kMailFile, mail);
  keys(" ");
  read_message();
  // The rewrite cannot grow a file past 100 bytes: it fails part way.
  int purged = -1;
  // Bob's message has to be written back and its body alone is 200 bytes, so the limit of 100 is
  // always hit. The old file survives because it is replaced only by a complete new one.
  with_file_size_limit(100, [&] { purged = kill_message(); });
  EXPECT_EQ(purged, 0);
  EXPECT_EQ(text(kMailFile), mail);
  EXPECT_NE(seen().find("cannot be rewritten"), std::string::npos);
}

TEST_F(Mail, AMailFileThatCannotBeWrittenEndsTheProgram) {
  ::mkdir((dir_ + kMailFile).c_str(), 0755);
  // A directory now has the mail file's name, so opening it for appending fails and run() returns
  // the exit code 1.
  EXPECT_EQ(run([] { send_message(5, 1); }), 1);
  EXPECT_NE(seen().find("\nFile not found"), std::string::npos);
}

TEST_F(Mail, AMailFileThatCannotBeReadIsNeverTakenForNoMail) {
  ::mkdir((dir_ + kMailFile).c_str(), 0755);
  testing::internal::CaptureStderr();
  EXPECT_EQ(run([] { read_message(); }), 1);
  // The failed read ended before noting any message, so the count is set by hand to stand for mail
  // already shown.
  g.mail_shown = 1;
  EXPECT_EQ(kill_message(), 0);  // reported; the exit handler goes on
  testing::internal::GetCapturedStderr();
  EXPECT_NE(seen().find(dir_ + "zorvmess.txt not found"), std::string::npos);
  EXPECT_NE(seen().find("cannot be rewritten"), std::string::npos);
}

}  // namespace
