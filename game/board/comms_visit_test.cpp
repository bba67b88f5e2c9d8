// Whole visits through the village's communications: the news roll-over and the mail on
// entering, the purge at the exit, mail from the opening menu, the news menu and the
// player directory. Each runs with and without expanded memory.
#include "game/testing/comms_call.h"
#include "records/field.h"

namespace {

const std::string kForBob = stored_message("~!BOB", "~^Cy~=", "for bob\r\n");
const std::string kFirst = stored_message("~!ANN", "~!Bob~=", "first for ann\r\n");
const std::string kSecond = stored_message("~!ANN", "`", "second for ann\r\n");

class CommsVisit : public BothStores {
 public:
  void SetUp() override {
    BothStores::SetUp();
    caller_answers_ansi(false);
    ann = make_player("Ann Smith", "~!Ann", 0);
    bob = make_player("Bob Jones", "~!Bob", 1);
    ann.date = bob.date = 7;  // on already today: no new-day reset
    write_players({ann, bob});
  }
  user_base ann, bob;
};

ZORV_BOTH_STORES(CommsVisit);

TEST_P(CommsVisit, MailIsShownOnEnteringAndPurgedAtTheExit) {
  write_file("zorvmess.txt", kFirst + kForBob + kSecond);
  press_key();
  menu("p");
  press_key();  // after each message
  press_key();
  menu("q");
  press_key();
  ASSERT_EQ(play(), 0);
  const size_t first = sent().find("This message was sent by Bob\n\rfirst for ann"),
               second = sent().find("second for ann"), village = sent().find("The village square");
  ASSERT_NE(first, std::string::npos) << sent();
  EXPECT_LT(first, second);
  EXPECT_LT(second, village);
  EXPECT_NE(sent().find("\n\rKill_message\n\rwrite_game_stats"), std::string::npos);
  EXPECT_EQ(read_file("zorvmess.txt"), kForBob);
}

TEST_P(CommsVisit, MailThatCameAfterTheReadingStaysForTheNextVisit) {
  write_file("zorvmess.txt", kFirst);
  press_key();
  menu("p");
  press_key();
  menu("s");  // Ann writes to herself after her mail was shown
  type_line("0");
  menu("y");
  type_line("note to self");
  type_line("");
  menu("q");
  press_key();
  ASSERT_EQ(play(), 0);
  EXPECT_EQ(read_file("zorvmess.txt"), stored_message("~!ANN", "~!Ann~=", "note to self\r\n"));
}

TEST_P(CommsVisit, TheOpeningMenuReadsAndSendsWithoutAPurge) {
  write_file("zorvmess.txt", kFirst);
  press_key();
  menu("r");  // one message
  press_key();
  menu("s");  // to Bob
  type_line("1");
  menu("y");
  type_line("50% of 100%s");
  type_line("");
  menu("q");
  ASSERT_EQ(play(), 0);
  EXPECT_NE(sent().find("first for ann"), std::string::npos);
  EXPECT_EQ(sent().find("Kill_message"), std::string::npos);
  EXPECT_EQ(read_file("zorvmess.txt"),
            kFirst + stored_message("~!BOB", "~!Ann~=", "50% of 100%s\r\n"));
}

TEST_P(CommsVisit, TheLastLineOfAMessageTakesNothingPastItsEnd) {
  // The 20th line fills with a word that would wrap, then keys that are village commands
  // (D the news, L a fight, Y the list): none leaves the message.
  const std::string fitted = std::string(60, 'a') + " CARRIEDsellly";  // 74 characters
  press_key();
  menu("p");
  menu("s");
  type_line("1");
  menu("y");
  std::string body;
  for (int i = 1; i <= 19; ++i) {
    type_line("line " + std::to_string(i));
    body += "line " + std::to_string(i) + "\r\n";
  }
  type_line(fitted + "DLY");
  menu("q");
  press_key();
  ASSERT_EQ(play(), 0);
  EXPECT_EQ(read_file("zorvmess.txt"), stored_message("~!BOB", "~!Ann~=", body + fitted + "\r\n"));
  EXPECT_EQ(count_sent("\a"), 3);  // one beep for each key past the end
  const size_t line = sent().find(fitted), sent_to = sent().find("Message sent to");
  ASSERT_NE(line, std::string::npos) << sent();
  ASSERT_NE(sent_to, std::string::npos) << sent();
  EXPECT_EQ(
      sent().substr(line + fitted.size(), sent_to - line - fitted.size()).find_first_of("DLY"),
      std::string::npos);
  EXPECT_NE(sent().find("Kill_message"), std::string::npos) << "the visit ended with Q";
}

TEST_P(CommsVisit, APurgeThatFailsIsReportedAndTheStatisticsAreStillWritten) {
  // Bob's long message makes the rewrite larger than a file may grow in this test.
  const std::string mail =
      kFirst + stored_message("~!BOB", "~^Cy~=", std::string(60000, 'b') + "\r\n");
  write_file("zorvmess.txt", mail);
  press_key();
  menu("pq");
  press_key();
  int code = -1;
  with_file_size_limit(40000, [&] { code = play(); });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(read_file("zorvmess.txt"), mail);
  EXPECT_NE(sent().find("cannot be rewritten"), std::string::npos);
  EXPECT_NE(sent().find("write_game_stats"), std::string::npos);
  EXPECT_NE(std::string(field_text(stats().user_log[0])).find(" exit at "), std::string::npos);
}

TEST_P(CommsVisit, TheNewsRollsOverOnTheFirstVisitOfADay) {
  struct {
    const char* what;
    int month, day;
    const char* news_before;  // nullptr: no news file
    const char* news_after;
    const char* old_after;  // nullptr: no yesterday's file
  } cases[] = {
      {"no news file", 3, 7, nullptr, "7\r\n", nullptr},
      {"the next day", 3, 8, "7\r\nAnn won\r\n", "8\r\n", "7\r\nAnn won\r\n"},
      {"the same day of a later month", 4, 7, "7\r\nAnn won\r\n", "7\r\nAnn won\r\n", nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.news_before) write_file("zorvnews.txt", c.news_before);
    set_date(2026, c.month, c.day);
    press_key();
    menu("pq");
    press_key();
    ASSERT_EQ(play(), 0);
    EXPECT_EQ(read_file("zorvnews.txt"), c.news_after);
    EXPECT_EQ(file_exists("zorvold.txt"), c.old_after != nullptr);
    if (c.old_after) {
      EXPECT_EQ(read_file("zorvold.txt"), c.old_after);
    }
  }
}

TEST_P(CommsVisit, TheNewsMenuShowsTodaysNews) {
  write_file("zorvnews.txt", "7\r\n~!Bob ~&was killed by 100% of a rat\r\n");
  press_key();
  menu("pdt");  // the village's news menu, today's news
  press_key();
  menu("q");
  press_key();
  ASSERT_EQ(play(), 0);
  EXPECT_NE(sent().find("(T)oday's News"), std::string::npos);
  EXPECT_NE(sent().find("Bob was killed by 100% of a rat"), std::string::npos);
}

// A hang-up on another player's status screen: the caller's own record and log row are
// saved, and the other player's record is as it was.
TEST_P(CommsVisit, AHangUpInThePlayerDirectorySavesTheCallerNotTheOtherPlayer) {
  bob.hitpt = 95;  // above full hit points: only a caller's own are lowered
  bob.date = 5;
  write_players({ann, bob});
  press_key();
  menu("p*");
  type_line("1");
  menu("y");
  hang_up_after_keys();
  ASSERT_EQ(play(), 0);
  // The status screen itself goes to a line that is already down.
  EXPECT_NE(sent().find("Bob is this right y/n ->"), std::string::npos);
  const auto ps = players();
  ASSERT_EQ(ps.size(), 2u);
  EXPECT_EQ(ps[0].date, 7);
  EXPECT_EQ(encode_records(&ps[1], 1), encode_records(&bob, 1));
  EXPECT_NE(std::string(field_text(stats().user_log[0])).find(" exit at "), std::string::npos);
  EXPECT_EQ(std::string(field_text(stats().user_log[1])), "");
}

}  // namespace
