// The real zorv program: killed while it writes its files, two copies on one game
// directory, and signals at a prompt.
#include "game/testing/zorv_process.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <thread>

#include "game/testing/session.h"
#include "records/field.h"

namespace {

class ZorvRun : public Session {
 public:
  // 99 players; the caller, last seen on another day, at index 50.
  void SetUp() override {
    Session::SetUp();
    conf.max_users = 99;
    write_config();
    for (int i = 0; i < 99; ++i) {
      auto u = make_player(i == 50 ? "Ann Smith" : "Player " + std::to_string(i),
                           "~!P" + std::to_string(i), i);
      u.experience = i * 100;
      u.date = 0;
      players_.push_back(u);
    }
    write_players(players_);
  }
  static std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d)) {
      const std::string n = e->d_name;
      if (n != "." && n != "..") names.push_back(n);
    }
    closedir(d);
    return names;
  }
  std::map<std::string, std::string> files_in(const std::string& dir) const {
    std::map<std::string, std::string> files;
    for (const std::string& n : names_in(dir)) read_whole_file(dir + n, files[n]);
    return files;
  }
  // Starts a visit in `dir` and brings the caller to the opening menu.
  static std::unique_ptr<ZorvProcess> to_opening_menu(const std::string& dir) {
    auto z = std::make_unique<ZorvProcess>(dir);
    EXPECT_TRUE(z->answer_ansi());
    z->send(" ");
    EXPECT_TRUE(z->wait_for(kMenuPrompt)) << z->output();
    return z;
  }
  std::unique_ptr<ZorvProcess> to_opening_menu() { return to_opening_menu(dir_); }
  std::vector<user_base> players_;
};

// The moments at which one visit is killed after its Q.
struct KillMoment {
  double share_of_write_time;  // sleep for this share of the time the writes took
  int spins_after_temp_file;   // or: wait for the new player file beside the old, then spin
};

// SIGKILL at many moments of the exit handler: userbase.dat is always the old file or
// the new one, whole. The visits run four at a time, each in a copy of the directory.
TEST_F(ZorvRun, AKillWhileWritingLeavesTheOldPlayerFileOrTheNewOne) {
  const std::string old_file = read_file("userbase.dat");
  auto reference = to_opening_menu();
  const auto start = std::chrono::steady_clock::now();
  reference->send("q");
  ASSERT_TRUE(reference->wait_for("Returning to"));
  const auto write_time = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(reference->wait_exit(), 0);
  reference.reset();
  const std::string new_file = read_file("userbase.dat");
  ASSERT_NE(new_file, old_file);
  ASSERT_EQ(decode_records<user_base>(new_file).at(50).date, real_today());
  write_file("userbase.dat", old_file);
  ::unlink((dir_ + "dstats.dat").c_str());

  std::vector<KillMoment> moments;
  for (int step = 0; step <= 32; ++step) moments.push_back({1.5 * step / 32, -1});
  for (int spins = 0; spins < 12; ++spins) moments.push_back({0, spins * 3000});

  constexpr int kWorkers = 4;
  std::vector<std::string> dirs;
  for (int w = 0; w < kWorkers; ++w)
    dirs.push_back(copy_of_game_directory("w" + std::to_string(w)));
  std::vector<std::vector<std::string>> outcomes(kWorkers);
  auto worker = [&](int w) {
    const std::string& dir = dirs[static_cast<size_t>(w)];
    for (size_t m = static_cast<size_t>(w); m < moments.size(); m += kWorkers) {
      write_records(dir + "userbase.dat", decode_records<user_base>(old_file).data(), 99);
      for (const std::string& n : names_in(dir))
        if (n.find(".tmp") != std::string::npos || n == "dstats.dat") ::unlink((dir + n).c_str());
      auto z = to_opening_menu(dir);
      z->send("q");
      if (moments[m].spins_after_temp_file < 0) {
        std::this_thread::sleep_for(write_time * moments[m].share_of_write_time);
      } else {
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto writing = [&] {
          for (const std::string& n : names_in(dir))
            if (n.rfind("userbase.dat.tmp", 0) == 0) return true;
          return false;
        };
        while (!writing() && std::chrono::steady_clock::now() < give_up) {
        }
        for (int i = 0; i < moments[m].spins_after_temp_file; ++i) asm volatile("" ::: "memory");
      }
      z->signal(SIGKILL);
      z->wait_exit();
      std::string now;
      read_whole_file(dir + "userbase.dat", now);
      outcomes[static_cast<size_t>(w)].push_back(now == old_file   ? "old"
                                                 : now == new_file ? "new"
                                                                   : "torn");
    }
  };
  std::vector<std::thread> threads;
  for (int w = 0; w < kWorkers; ++w) threads.emplace_back(worker, w);
  for (std::thread& t : threads) t.join();
  std::map<std::string, int> counts;
  for (const auto& list : outcomes)
    for (const std::string& o : list) ++counts[o];
  EXPECT_EQ(counts["torn"], 0);
  EXPECT_GT(counts["old"], 0);
  EXPECT_GT(counts["new"], 0);
  EXPECT_EQ(counts["old"] + counts["new"] + counts["torn"], static_cast<int>(moments.size()));
}

TEST_F(ZorvRun, ASecondCopyIsRefusedAndWritesNothing) {
  auto first = to_opening_menu();
  const auto before = files_in(dir_);
  ZorvProcess second(dir_);
  EXPECT_EQ(second.wait_exit(), 0);
  EXPECT_NE(second.output().find("Zorv is being played on another node right now."),
            std::string::npos)
      << second.output();
  EXPECT_EQ(second.output().find("ZORV"), std::string::npos);
  EXPECT_EQ(files_in(dir_), before);
  first->send("q");
  EXPECT_EQ(first->wait_exit(), 0);
  EXPECT_EQ(players().at(50).date, real_today());
  EXPECT_TRUE(file_exists("bull.txt"));
  EXPECT_EQ(read_file("dstats.dat").size(), date_stats::kSize);
}

// The board's hang-up signal or its request to stop, at the status screen's prompt.
TEST_F(ZorvRun, ASignalAtAPromptSavesAsQDoes) {
  for (int sig : {SIGHUP, SIGTERM}) {
    SCOPED_TRACE(sig);
    write_players(players_);
    ::unlink((dir_ + "bull.txt").c_str());
    auto z = to_opening_menu();
    z->send("v");
    ASSERT_TRUE(z->wait_for("Press any key to continue"));
    z->signal(sig);
    EXPECT_EQ(z->wait_exit(), 0);
    EXPECT_EQ(players().at(50).date, real_today());
    EXPECT_TRUE(file_exists("bull.txt"));
  }
}

// The caller is on standard output, so the local console's notes go to the local
// screen only.
TEST_F(ZorvRun, TheCallerNeverGetsTheLocalConsolesNotes) {
  auto z = to_opening_menu();
  z->send("q");
  EXPECT_EQ(z->wait_exit(), 0);
  EXPECT_EQ(z->output().find("ems drivers"), std::string::npos);
  EXPECT_EQ(z->output().find("Saving userbase.dat"), std::string::npos);
  EXPECT_NE(z->output().find("Returning to Test Board"), std::string::npos);
}

}  // namespace
