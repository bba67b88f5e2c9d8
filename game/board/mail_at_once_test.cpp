// The mail while several callers play at once: the purge finds the very messages the
// reader showed in the file as the other nodes left it, every write is all or nothing,
// and a message that arrives while the caller plays is announced once.
#include <functional>

#include "game/board/at_once_comms.h"
#include "game/board/caller_line.h"
#include "game/board/mail.h"
#include "game/board/new_mail.h"
#include "records/game_lock.h"
#include "records/posix_env.h"
#include "records/testing/fault_env.h"

namespace {

using MailAtOnce = AtOnceComms;

const std::string kA1 = stored_message("~!ANN", "~!Bob~=", "first for ann\r\n");
const std::string kA2 = stored_message("~!ANN", "`", "second for ann\r\n");
const std::string kA3 = stored_message("~!ANN", "~^Cy~=", "third for ann\r\n");
const std::string kB1 = stored_message("~!BOB", "~^Cy~=", "for bob\r\n");
const std::string kB2 = stored_message("~!BOB", "~!Ann~=", "more for bob\r\n");

// Ann reads her mail (a key for each message), then `meanwhile` stands for what other
// nodes do before her exit purges what she was shown.
struct PurgeCase {
  const char* what;
  std::string before;
  std::function<void(MailAtOnce&)> meanwhile;
  std::string after;
};

TEST_F(MailAtOnce, ThePurgeTakesOutWhatWasShownAndNothingThatCameMeanwhile) {
  const std::vector<PurgeCase> cases = {
      {"nothing happens", kA1 + kB1 + kA2, [](MailAtOnce&) {}, kB1},
      {"a message to her arrives", kA1 + kB1 + kA2,
       [](MailAtOnce& t) { t.write_file(kMailFile, t.read_file(kMailFile) + kA3); }, kB1 + kA3},
      {"a message to Bob arrives", kA1 + kB1 + kA2,
       [](MailAtOnce& t) { t.write_file(kMailFile, t.read_file(kMailFile) + kB2); }, kB1 + kB2},
      {"Bob's node purges his mail", kA1 + kB1 + kA2,
       [](MailAtOnce& t) { t.write_file(kMailFile, kA1 + kA2); }, ""},
      {"a message like one she read arrives", kA1 + kB1 + kA2,
       [](MailAtOnce& t) { t.write_file(kMailFile, t.read_file(kMailFile) + kA1); }, kB1 + kA1},
      {"her first message is gone, one more came", kA1 + kB1 + kA2,
       [](MailAtOnce& t) { t.write_file(kMailFile, kB1 + kA2 + kA3); }, kB1 + kA3},
      {"the file is gone", kA1 + kA2, [](MailAtOnce&) { std::remove(kMailFile); }, ""},
  };
  for (const PurgeCase& c : cases) {
    SCOPED_TRACE(c.what);
    g.mail_shown_texts.clear();
    write_file(kMailFile, c.before);
    keys("  ");
    EXPECT_EQ(read_message(), 1);
    c.meanwhile(*this);
    EXPECT_EQ(kill_message(), 1);
    EXPECT_EQ(file_exists(kMailFile) ? read_file(kMailFile) : "", c.after);
    EXPECT_TRUE(g.mail_shown_texts.empty());
  }
}

TEST_F(MailAtOnce, ASecondReadingAddsOnlyTheMessagesThatCameSince) {
  write_file(kMailFile, kA1 + kB1);
  keys("   ");
  read_message();
  write_file(kMailFile, read_file(kMailFile) + kA2);
  read_message();  // kA1 again, then kA2
  write_file(kMailFile, read_file(kMailFile) + kA3);
  ASSERT_EQ(g.mail_shown_texts.size(), 2u);
  kill_message();
  EXPECT_EQ(read_file(kMailFile), kB1 + kA3);
}

// Every fault a write can meet, on the purge's one rewrite: the mail stays as it was, the
// caller is told, and the purge at the next try takes out the same messages.
TEST_F(MailAtOnce, AFailedPurgeLeavesTheMailWholeForTheNextTry) {
  for (const Fault fault :
       {Fault::kShortWrite, Fault::kNoSpace, Fault::kNoSpaceMidway, Fault::kIoError,
        Fault::kSyncFails, Fault::kRenameFails, Fault::kReadOnlyFile, Fault::kReadOnlyDirectory}) {
    SCOPED_TRACE(fault_name(fault));
    g.mail_shown_texts.clear();
    write_file(kMailFile, kA1 + kB1 + kA2);
    keys("  ");
    read_message();
    forget_sent();
    testing::internal::CaptureStderr();
    int purged = -1;
    {
      FaultEnv faults(posix_env());
      faults.fail_write(0, fault);
      EnvScope scope(faults);
      purged = kill_message();
    }
    testing::internal::GetCapturedStderr();
    const bool short_write_only = fault == Fault::kShortWrite;  // the rest is written after
    EXPECT_EQ(purged, short_write_only ? 1 : 0);
    if (!short_write_only) {
      EXPECT_EQ(read_file(kMailFile), kA1 + kB1 + kA2);
      EXPECT_NE(seen().find("Your read mail stays in"), std::string::npos);
      write_file(kMailFile, read_file(kMailFile) + kA3);  // meanwhile, from another node
      EXPECT_EQ(kill_message(), 1);
      EXPECT_EQ(read_file(kMailFile), kB1 + kA3);
    } else {
      EXPECT_EQ(read_file(kMailFile), kB1);
    }
  }
}

// A node killed at any byte of the purge, or right after its rename: the file is the old
// mail or the purged one, whole, never a part of either.
TEST_F(MailAtOnce, APurgeKilledAnywhereLeavesTheOldMailOrTheNew) {
  const std::string before = kA1 + kB1 + kA2;
  for (const Crash model : {Crash::kProcessKill, Crash::kPowerLoss}) {
    for (long at = 0; at <= static_cast<long>(kB1.size()) + 1; ++at) {
      SCOPED_TRACE(std::string(crash_name(model)) + " after " + std::to_string(at) + " bytes");
      g.mail_shown_texts.clear();
      write_file(kMailFile, before);
      keys("  ");
      read_message();
      {
        FaultEnv faults(posix_env());
        faults.crash_after_bytes(at, model);
        EnvScope scope(faults);
        kill_message();
      }
      const std::string after = read_file(kMailFile);
      EXPECT_TRUE(after == before || after == kB1) << after;
    }
  }
}

// While another node holds the game lock the purge waits a bounded time and then leaves
// the mail as it is, with a word to the caller and a line in the sysop's log.
TEST_F(MailAtOnce, APurgeThatCannotHaveTheLockLeavesTheMailAndSaysSo) {
  write_file(kMailFile, kA1 + kB1);
  keys(" ");
  read_message();
  GameLock other_node;
  ASSERT_TRUE(other_node.try_acquire(game_dir()));
  testing::internal::CaptureStderr();
  EXPECT_EQ(kill_message(), 0);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("the purge of read mail was not done"), std::string::npos) << log;
  EXPECT_EQ(read_file(kMailFile), kA1 + kB1);
  EXPECT_NE(seen().find("Your read mail stays in"), std::string::npos);
  other_node.release();
  EXPECT_EQ(kill_message(), 1);
  EXPECT_EQ(read_file(kMailFile), kB1);
}

TEST_F(MailAtOnce, SendingAppendsTheWholeMessageBesideWhatOthersSent) {
  write_file(kMailFile, kB1);
  keys("1\ry");
  keys("hello bob\rtwo lines\r\r");
  write_mes();
  EXPECT_EQ(read_file(kMailFile),
            kB1 + stored_message("~!BOB", "~!Ann~=", "hello bob\r\ntwo lines\r\n"));
}

// A message that cannot have the lock in time is not lost: it goes out at the exit.
TEST_F(MailAtOnce, AMessageThatCannotHaveTheLockIsKeptForTheExit) {
  write_file(kMailFile, kB1);
  GameLock other_node;
  ASSERT_TRUE(other_node.try_acquire(game_dir()));
  keys("1\ry");
  keys("hello bob\r\r");
  testing::internal::CaptureStderr();
  write_mes();
  testing::internal::GetCapturedStderr();
  EXPECT_NE(seen().find("The mail is busy just now: your message goes out when you leave."),
            std::string::npos);
  EXPECT_EQ(seen().find("Message sent to"), std::string::npos);
  EXPECT_EQ(read_file(kMailFile), kB1);
  other_node.release();
  EXPECT_EQ(retry_kept_notices(), 0);
  EXPECT_EQ(read_file(kMailFile), kB1 + stored_message("~!BOB", "~!Ann~=", "hello bob\r\n"));
}

// What arrives between two prompts, and whether the second prompt announces it.
struct ArrivalCase {
  const char* what;
  std::function<void(MailAtOnce&)> between;
  bool announced;
};

TEST_F(MailAtOnce, NewMailIsAnnouncedAtTheNextPromptOnce) {
  const std::vector<ArrivalCase> cases = {
      {"nothing", [](MailAtOnce&) {}, false},
      {"a message to her",
       [](MailAtOnce& t) { t.write_file(kMailFile, t.read_file(kMailFile) + kA3); }, true},
      {"a message to her, another in another case of her alias",
       [](MailAtOnce& t) {
         t.write_file(kMailFile,
                      t.read_file(kMailFile) + stored_message("~!ann", "`", "lower\r\n"));
       },
       true},
      {"a message to Bob",
       [](MailAtOnce& t) { t.write_file(kMailFile, t.read_file(kMailFile) + kB2); }, false},
      {"a line to her, which the prompt shows as a line",
       [](MailAtOnce& t) {
         t.write_file(kMailFile, t.read_file(kMailFile) +
                                     to_dos_text(waiting_line_message("~!Ann", "~!Bob", "hi")));
       },
       false},
      {"a message to her, which she reads before the prompt",
       [](MailAtOnce& t) {
         t.write_file(kMailFile, t.read_file(kMailFile) + kA3);
         t.keys("   ");
         read_message();
       },
       false},
  };
  for (const ArrivalCase& c : cases) {
    SCOPED_TRACE(c.what);
    g.mail_known = -1;  // a new visit
    write_file(kMailFile, kA1 + kB1);
    EXPECT_FALSE(announce_new_mail()) << "what was there when she came is not new";
    c.between(*this);
    forget_sent();
    EXPECT_EQ(announce_new_mail(), c.announced);
    EXPECT_EQ(occurrences(seen(), "You have new mail"), c.announced ? 1u : 0u);
    EXPECT_FALSE(announce_new_mail()) << "announced once";
  }
}

TEST_F(MailAtOnce, OneCallerAtATimeIsNeverToldOfNewMail) {
  td.players_at_once = 1;
  write_file(kMailFile, kB1);
  EXPECT_FALSE(announce_new_mail());
  write_file(kMailFile, kB1 + kA1);
  EXPECT_FALSE(announce_new_mail());
  EXPECT_EQ(seen().find("new mail"), std::string::npos);
}

}  // namespace
