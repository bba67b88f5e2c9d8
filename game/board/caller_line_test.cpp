// A line from one caller to another who is on: shown once at the receiver's next prompt,
// kept in his mail when he leaves first or his node is killed, never lost and never
// delivered twice, whatever write fails.
#include "game/board/caller_line.h"

#include <functional>

#include "game/board/at_once_comms.h"
#include "game/board/mail.h"
#include "game/world/menu_return.h"
#include "records/posix_env.h"
#include "records/testing/fault_env.h"

namespace {

class CallerLine : public AtOnceComms {
 public:
  void SetUp() override {
    AtOnceComms::SetUp();
    ann_slot = on_node(0, 1, "the village");
    bob_slot = on_node(1, 2, "the pub");
  }
  // Ann sends `text` to the first caller of her list (Bob); what line_to_caller returned.
  int ann_sends(const std::string& text) {
    as_player(0);
    keys("1\r" + text + "\r");
    return line_to_caller();
  }
  // How often Bob has been given `text`: at a prompt, or through his mail.
  int times_bob_got(const std::string& line) {
    as_player(1);
    forget_sent();
    show_waiting_lines();
    const std::string mail = file_exists(kMailFile) ? text(kMailFile) : "";
    keys(std::string(static_cast<std::size_t>(count_mail_to(mail, "~!BOB")), ' '));
    read_message();
    return static_cast<int>(occurrences(seen(), line));
  }
  std::unique_ptr<NodeSlot> ann_slot, bob_slot;
};

TEST_F(CallerLine, TheReceiverSeesItAtHisNextPromptWithTheSendersAliasOnce) {
  ASSERT_EQ(ann_sends("meet me at the pub"), 1);
  EXPECT_NE(seen().find("(1) Bob on node 2, the pub"), std::string::npos) << seen();
  EXPECT_EQ(seen().find("Ann on node"), std::string::npos) << "not herself";
  EXPECT_NE(seen().find("Your line is on its way to Bob."), std::string::npos);
  as_player(1);
  forget_sent();
  EXPECT_EQ(show_waiting_lines(), 1);
  EXPECT_NE(seen().find("Ann calls over to you: meet me at the pub"), std::string::npos) << seen();
  EXPECT_EQ(show_waiting_lines(), 0);
  EXPECT_EQ(read_file(kMailFile), "") << "nothing left to show again";
}

// What a menu's prompt tells him of, and how often the prompt is drawn again under it.
TEST_F(CallerLine, AMenuPromptShowsLinesAndNewMailThenThePromptAgain) {
  const std::string mail_for_bob = stored_message("~!BOB", "~^Cy~=", "hello\r\n");
  struct {
    const char* what;
    bool line, mail;
  } cases[] = {
      {"nothing", false, false},
      {"a line", true, false},
      {"new mail", false, true},
      {"both", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(kMailFile, "");
    as_player(1);
    g.mail_known = -1;
    at_menu_prompt();  // his first prompt: what is there is not new
    if (c.line) ann_sends("a line");
    if (c.mail) write_file(kMailFile, read_file(kMailFile) + mail_for_bob);
    as_player(1);
    forget_sent();
    at_menu_prompt();
    EXPECT_EQ(occurrences(seen(), "Ann calls over to you: a line"), c.line ? 1u : 0u);
    EXPECT_EQ(occurrences(seen(), "You have new mail"), c.mail ? 1u : 0u);
    EXPECT_EQ(occurrences(seen(), "Enter selection ? >"), c.line || c.mail ? 1u : 0u);
    forget_sent();
    at_menu_prompt();
    EXPECT_EQ(seen(), "") << "each told once";
  }
}

TEST_F(CallerLine, ControlBytesAreTakenOutOfTheLine) {
  ann_sends("ring\x07 \x1b[2Jbell\x01");
  as_player(1);
  forget_sent();
  show_waiting_lines();
  const std::string shown = seen();
  ASSERT_NE(shown.find("Ann calls"), std::string::npos) << shown;
  EXPECT_EQ(shown.substr(shown.find("Ann calls")), "Ann calls over to you: ring [2Jbell");
}

TEST_F(CallerLine, OnlyTheReceiverIsShownIt) {
  auto cy_slot = on_node(2, 3);
  ann_sends("for bob only");
  as_player(2);
  EXPECT_EQ(show_waiting_lines(), 0);
  as_player(0);
  EXPECT_EQ(show_waiting_lines(), 0);
  EXPECT_EQ(times_bob_got("for bob only"), 1);
}

// How the receiver goes before his line is shown; it is in his mail then, once.
struct GoneCase {
  const char* what;
  std::function<void(CallerLine&)> before_send, after_send;
};

TEST_F(CallerLine, ALineForACallerWhoGoesFirstIsKeptInHisMailOnce) {
  const std::vector<GoneCase> cases = {
      {"he leaves by his exit", [](CallerLine&) {},
       [](CallerLine& t) {
         t.bob_slot->release();
         t.as_player(1);
         EXPECT_TRUE(deliver_waiting_lines_to_mail(alias_of(g.cur_user)));
       }},
      {"his node is killed, then another starts", [](CallerLine&) {},
       [](CallerLine& t) {
         t.bob_slot->release();
         t.as_player(2);
         EXPECT_TRUE(deliver_lines_left_by_gone_callers());
       }},
      {"he left after she chose him", [](CallerLine& t) { t.bob_slot->release(); },
       [](CallerLine&) {}},
  };
  for (const GoneCase& c : cases) {
    SCOPED_TRACE(c.what);
    write_file(kMailFile, "");
    bob_slot = on_node(1, 2, "the pub");
    const NodeNote bob = bob_slot->note();
    as_player(0);
    c.before_send(*this);
    bool waits = true;
    EXPECT_EQ(send_line(bob, "see you", waits), ChangeResult::done);
    EXPECT_EQ(waits, bob_slot->held());
    c.after_send(*this);
    EXPECT_EQ(read_file(kMailFile),
              stored_message("~!BOB", "~!Ann~=",
                             "~=Sent to you as a line while you were in the game:\r\n"
                             "see you\r\n"));
    g.mail_shown_texts.clear();
    EXPECT_EQ(times_bob_got("see you"), 1);
    EXPECT_NE(seen().find("This message was sent by Ann\nSent to you as a line"),
              std::string::npos);
  }
}

TEST_F(CallerLine, AStartingNodeLeavesTheLinesOfCallersWhoAreOnWaiting) {
  ann_sends("still here?");
  const std::string waiting = read_file(kMailFile);
  as_player(2);
  EXPECT_TRUE(deliver_lines_left_by_gone_callers());
  EXPECT_EQ(read_file(kMailFile), waiting);
  EXPECT_EQ(times_bob_got("still here?"), 1);
}

TEST_F(CallerLine, WithNobodyElseOnNothingIsAsked) {
  bob_slot->release();
  as_player(0);
  EXPECT_EQ(line_to_caller(), 0);
  EXPECT_NE(seen().find("Nobody else is in the game just now."), std::string::npos);
  EXPECT_FALSE(file_exists(kMailFile));
}

TEST_F(CallerLine, NoChoiceOrAnEmptyLineSendsNothing) {
  for (const char* typed : {"\r", "9\r", "1\r\r"}) {
    SCOPED_TRACE(typed);
    keys(typed);
    EXPECT_EQ(line_to_caller(), 0);
    EXPECT_FALSE(file_exists(kMailFile));
  }
}

TEST_F(CallerLine, OneCallerAtATimeHasNoLines) {
  td.players_at_once = 1;
  keys("1\rhello\r");
  EXPECT_EQ(line_to_caller(), 0);
  EXPECT_EQ(seen(), "");
  write_text(kMailFile, waiting_line_message("~!Bob", "~!Ann", "old"));
  as_player(1);
  EXPECT_EQ(show_waiting_lines(), 0);
  EXPECT_TRUE(deliver_waiting_lines_to_mail(alias_of(g.cur_user)));
  EXPECT_TRUE(deliver_lines_left_by_gone_callers());
  EXPECT_EQ(text(kMailFile), waiting_line_message("~!Bob", "~!Ann", "old"));
}

// A game directory that goes back to one caller at a time with a line still waiting (its
// receiver's node was killed, and no node started since): the reader shows it as mail.
TEST_F(CallerLine, OneCallerAtATimeReadsALineLeftWaitingAsMail) {
  td.players_at_once = 1;
  write_text(kMailFile, waiting_line_message("~!Bob", "~!Ann", "left behind"));
  as_player(1);
  keys(" ");
  EXPECT_EQ(read_message(), 1);
  EXPECT_NE(seen().find("This line was sent to you in the game by Ann\nleft behind"),
            std::string::npos)
      << seen();
}

// Each step that writes (the send, the taking out at the prompt, the move to the mail at
// the exit or at the next start-up), with each fault its one write can meet: the step is
// not made or made whole, and once the steps are tried again the line has reached Bob
// exactly once.
TEST_F(CallerLine, AFailedWriteAtAnyStepNeitherLosesNorDoublesTheLine) {
  // Each step tells whether it was made; Bob's prompts count what they showed.
  using Step = std::function<bool(CallerLine&)>;
  const std::vector<std::pair<const char*, Step>> steps = {
      {"the send", [](CallerLine& t) { return t.ann_sends("once only") == 1; }},
      {"the prompt",
       [](CallerLine& t) {
         t.as_player(1);
         return show_waiting_lines() > 0;
       }},
      {"the exit",
       [](CallerLine& t) {
         t.bob_slot->release();
         t.as_player(1);
         return deliver_waiting_lines_to_mail(alias_of(g.cur_user));
       }},
      {"a start-up",
       [](CallerLine& t) {
         t.bob_slot->release();
         t.as_player(2);
         return deliver_lines_left_by_gone_callers();
       }},
  };
  for (std::size_t faulty = 0; faulty < steps.size(); ++faulty) {
    for (const Fault fault : {Fault::kShortWrite, Fault::kNoSpace, Fault::kIoError,
                              Fault::kSyncFails, Fault::kRenameFails, Fault::kReadOnlyFile}) {
      SCOPED_TRACE(std::string(steps[faulty].first) + ", " + fault_name(fault));
      write_file(kMailFile, "");
      bob_slot = on_node(1, 2, "the pub");
      if (faulty > 0) {
        ASSERT_TRUE(steps[0].second(*this));
      }
      forget_sent();
      bool made = false;
      {
        FaultEnv faults(posix_env());
        faults.fail_write(0, fault);
        EnvScope scope(faults);
        testing::internal::CaptureStderr();
        made = steps[faulty].second(*this);
        testing::internal::GetCapturedStderr();
      }
      if (!made) steps[faulty].second(*this);  // tried again, with nothing failing
      const int shown_at_prompts =
          static_cast<int>(occurrences(seen(), "calls over to you: once only"));
      EXPECT_EQ(times_bob_got("once only") + shown_at_prompts, 1) << read_file(kMailFile);
    }
  }
}

}  // namespace
