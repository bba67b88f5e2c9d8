// The village's communications on the real zorv program, the caller on its standard input
// and output: the mail editor and the mail file from one visit to the next, and SIGKILLs
// while the news rolls over and while the mail purge rewrites a 1 MB mail file.
#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <memory>
#include <thread>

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
  static bool has_file_starting(const std::string& dir, const std::string& prefix) {
    bool found = false;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) found = found || std::string(e->d_name).rfind(prefix, 0) == 0;
    closedir(d);
    return found;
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

// About 1 MB of mail for Bob, with three messages for Ann among it.
std::string megabyte_of_mail() {
  std::string mail;
  const std::string body = std::string(70, 'm') + "\r\n";
  for (int i = 0; mail.size() < (1u << 20); ++i) {
    if (i % 1500 == 700)
      mail += stored_message("~!ANN", "~!Bob~=", "for ann " + std::to_string(i) + "\r\n");
    std::string lines;
    for (int k = 0; k < 8; ++k) lines += body;
    mail += stored_message("~!BOB", "~^Cy~=", lines);
  }
  return mail;
}

// How one visit is killed: after `spins` of a busy loop once the temporary file of the
// rewrite shows, or (spins < 0) after `share` of the time the whole end of a visit takes,
// or (with `shown`) once the caller has been sent that text.
struct KillMoment {
  double share;
  int spins;
  const char* shown = nullptr;
};

// Runs visits in four copies of the game directory, each killed at one of `moments`
// after `trigger` was typed; returns how often each outcome of `judge` came.
template <class Setup, class Judge>
std::map<std::string, int> kill_loop(CommsRun& t, const std::vector<KillMoment>& moments,
                                     const std::string& before, const std::string& trigger,
                                     const std::string& temporary,
                                     std::chrono::steady_clock::duration write_time, Setup setup,
                                     Judge judge) {
  constexpr int kWorkers = 4;
  std::vector<std::string> dirs;
  for (int w = 0; w < kWorkers; ++w)
    dirs.push_back(t.copy_of_game_directory("w" + std::to_string(w)));
  std::vector<std::vector<std::string>> outcomes(kWorkers);
  auto worker = [&](int w) {
    const std::string& dir = dirs[static_cast<size_t>(w)];
    for (size_t m = static_cast<size_t>(w); m < moments.size(); m += kWorkers) {
      setup(dir);
      ZorvProcess z(dir);
      z.answer_ansi();
      z.send(before);
      if (!z.wait_for(kMenuPrompt)) {
        outcomes[static_cast<size_t>(w)].push_back("no village");
        continue;
      }
      z.send(trigger);
      if (moments[m].shown) {
        z.wait_for(moments[m].shown);
      } else if (moments[m].spins < 0) {
        std::this_thread::sleep_for(write_time * moments[m].share);
      } else {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!CommsRun::has_file_starting(dir, temporary) &&
               std::chrono::steady_clock::now() < give_up) {
        }
        for (int i = 0; i < moments[m].spins; ++i) asm volatile("" ::: "memory");
      }
      z.signal(SIGKILL);
      z.wait_exit();
      outcomes[static_cast<size_t>(w)].push_back(judge(dir));
    }
  };
  std::vector<std::thread> threads;
  for (int w = 0; w < kWorkers; ++w) threads.emplace_back(worker, w);
  for (std::thread& th : threads) th.join();
  std::map<std::string, int> counts;
  for (const auto& list : outcomes)
    for (const std::string& o : list) ++counts[o];
  return counts;
}

std::vector<KillMoment> kill_moments() {
  std::vector<KillMoment> moments;
  for (int step = 0; step <= 12; ++step) moments.push_back({1.2 * step / 12, -1});
  for (int spins = 0; spins < 8; ++spins) moments.push_back({0, spins * 30000});
  return moments;
}

// SIGKILL at many moments of the exit handler while it purges Ann's read mail from a
// 1 MB file: the mail file is always the old one or the new one, whole.
TEST_F(CommsRun, AKillDuringThePurgeLeavesTheOldMailFileOrTheNewOne) {
  const std::string old_mail = megabyte_of_mail();
  write_file("zorvmess.txt", old_mail);
  write_file("zorvnews.txt", std::to_string(real_today()) + "\r\n");
  const std::string into_village = " p   ";  // the opening screen, P, a key for each message
  ZorvProcess reference(dir_);
  ASSERT_TRUE(reference.answer_ansi());
  reference.send(into_village);
  ASSERT_TRUE(reference.wait_for(kMenuPrompt)) << reference.output();
  const auto start = std::chrono::steady_clock::now();
  reference.send("q ");
  ASSERT_EQ(reference.wait_exit(), 0);
  const auto write_time = std::chrono::steady_clock::now() - start;
  const std::string new_mail = read_file("zorvmess.txt");
  ASSERT_LT(new_mail.size(), old_mail.size());
  ASSERT_EQ(new_mail.find("~!ANN"), std::string::npos);
  write_file("zorvmess.txt", old_mail);

  auto setup = [&](const std::string& dir) {
    write_file(dir.substr(dir_.size()) + "zorvmess.txt", old_mail);
    auto ann = make_player("Ann Smith", "~!Ann", 0), bob = make_player("Bob Jones", "~!Bob", 1);
    ann.date = bob.date = static_cast<int16_t>(real_today());
    write_records(dir + "userbase.dat", std::vector<user_base>{ann, bob}.data(), 2);
  };
  auto judge = [&](const std::string& dir) {
    std::string now;
    read_whole_file(dir + "zorvmess.txt", now);
    return now == old_mail ? "old" : now == new_mail ? "new" : "torn";
  };
  auto counts = kill_loop(*this, kill_moments(), into_village, "q ", "zorvmess.txt.tmp", write_time,
                          setup, judge);
  for (const auto& [outcome, n] : counts) std::printf("purge killed: %s %d\n", outcome.c_str(), n);
  EXPECT_EQ(counts["torn"], 0);
  EXPECT_EQ(counts["no village"], 0);
  EXPECT_GT(counts["old"], 0);
  EXPECT_GT(counts["new"], 0);
}

// SIGKILL while the news rolls over on entering the village: today's file is the old news
// or the new day's start, and once it is the new one, yesterday's holds the old news.
TEST_F(CommsRun, AKillDuringTheNewsRollOverLeavesWholeFiles) {
  const int yesterday = real_today() == 1 ? 2 : real_today() - 1;
  std::string old_news = std::to_string(yesterday) + "\r\n";
  while (old_news.size() < (1u << 20))
    old_news += "~!Bob ~&was killed by a monster of the hills\r\n";
  const std::string new_news = std::to_string(real_today()) + "\r\n";
  write_file("zorvmess.txt", megabyte_of_mail());
  auto setup = [&](const std::string& dir) {
    const std::string sub = dir.substr(dir_.size());
    write_file(sub + "zorvnews.txt", old_news);
    ::unlink((dir + "zorvold.txt").c_str());
  };
  auto judge = [&](const std::string& dir) -> std::string {
    std::string news, old;
    read_whole_file(dir + "zorvnews.txt", news);
    const bool has_old = read_whole_file(dir + "zorvold.txt", old);
    if (has_old && old != old_news) return "torn";
    if (news == old_news) return "old";
    if (news == new_news && has_old) return "new";
    return "torn";
  };
  // The caller on the opening menu presses P: the roll-over is the first thing he meets,
  // and Ann's mail (three messages in the 1 MB file) the next.
  setup(dir_);
  ZorvProcess reference(dir_);
  ASSERT_TRUE(reference.answer_ansi());
  reference.send(" ");
  ASSERT_TRUE(reference.wait_for(kMenuPrompt));
  const auto start = std::chrono::steady_clock::now();
  reference.send("p");
  ASSERT_TRUE(reference.wait_for("Press any key to continue")) << reference.output();
  const auto write_time = std::chrono::steady_clock::now() - start;
  reference.signal(SIGKILL);
  reference.wait_exit();
  ASSERT_EQ(judge(dir_), "new");
  // The timed moments come from an unloaded visit; four at once may all be slower, so one
  // kill comes surely after the roll-over.
  std::vector<KillMoment> moments = kill_moments();
  moments.push_back({0, -1, "Press any key to continue"});
  auto counts = kill_loop(*this, moments, " ", "p", "zorvold.txt.tmp", write_time, setup, judge);
  for (const auto& [outcome, n] : counts)
    std::printf("roll-over killed: %s %d\n", outcome.c_str(), n);
  EXPECT_EQ(counts["torn"], 0);
  EXPECT_GT(counts["old"], 0);
  EXPECT_GT(counts["new"], 0);
}

}  // namespace
