// The village's communications on the real zorv program, the caller on its standard input
// and output: the mail editor and the mail file from one visit to the next. (Crashes and
// failures of the mail purge and the news roll-over: write_faults_test.cpp.)
#include "game/testing/comms_call.h"
#include "game/testing/session.h"
#include "game/testing/zorv_process.h"
#include "records/field.h"

namespace {

class CommsRun : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    auto ann = make_player("Ann Smith", "~!Ann", 0), bob = make_player("Bob Jones", "~!Bob", 1);
    ann.date = bob.date = static_cast<int16_t>(real_today());
    write_players({ann, bob});
  }
};

TEST_F(CommsRun, AMessageTypedOnOneVisitIsReadOnTheNextAndPurged) {
  const std::string first_line(60, 'a'), carried(20, 'b');
  {
    ZorvProcess z(dir_);
    ASSERT_TRUE(z.answer_ansi());
    z.send(" s1\r");
    ASSERT_TRUE(z.wait_for("is this right y/n ->")) << z.output();
    z.send("y");
    ASSERT_TRUE(z.wait_for("->"));
    z.send(first_line + " " + carried + "\r");  // the b's cross the margin and move down
    z.send("\r");
    ASSERT_TRUE(z.wait_for("Message sent to")) << z.output();
    ASSERT_TRUE(z.wait_for(kMenuPrompt));
    z.send("p");
    ASSERT_TRUE(z.wait_for(kMenuPrompt));
    z.send("q ");
    ASSERT_EQ(z.wait_exit(), 0) << z.output();
  }
  EXPECT_EQ(read_file("zorvmess.txt"),
            stored_message("~!BOB", "~!Ann~=", first_line + "\r\n" + carried + "\r\n"));
  EXPECT_EQ(read_file("zorvnews.txt"), std::to_string(real_today()) + "\r\n");
  write_door_sys("Bob Jones");
  {
    ZorvProcess z(dir_);
    ASSERT_TRUE(z.answer_ansi());
    z.send(" p");
    ASSERT_TRUE(z.wait_for("Press any key to continue")) << z.output();
    EXPECT_NE(z.output().find("This message was sent by "), std::string::npos);
    EXPECT_NE(z.output().find(first_line + "\n\r"), std::string::npos);
    z.send(" ");
    ASSERT_TRUE(z.wait_for(kMenuPrompt));
    z.send("q ");
    ASSERT_EQ(z.wait_exit(), 0) << z.output();
  }
  EXPECT_EQ(read_file("zorvmess.txt"), "");
}

}  // namespace
