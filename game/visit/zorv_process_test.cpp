// The real zorv program: killed while it writes its files, two copies on one game
// directory, bad drop files, and signals at a prompt.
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

// One SIGKILL of the real program while its exit rewrites the player file, from the
// kernel itself: the player file is the old one or a whole new one, and the next visit
// plays and sweeps the temporary. (write_faults_test.cpp crashes every write of a visit at
// every point, in-process; this is the one kill of a real process.)
TEST_F(ZorvRun, ASigkillDuringTheExitLeavesTheOldPlayerFileOrAWholeNewOne) {
  const std::string old_file = read_file("userbase.dat");
  auto z = to_opening_menu();
  z->send("q");
  auto writing = [&] {
    for (const std::string& n : names_in(dir_))
      if (n.rfind("userbase.dat.tmp", 0) == 0) return true;
    return false;
  };
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!writing() && !z->ended() && std::chrono::steady_clock::now() < give_up) {
  }
  z->signal(SIGKILL);
  z->wait_exit();
  z.reset();
  const std::string now = read_file("userbase.dat");
  ASSERT_EQ(now.size(), old_file.size());
  const auto was = decode_records<user_base>(old_file), is = decode_records<user_base>(now);
  for (size_t i = 0; i < is.size(); ++i) {
    EXPECT_EQ(field_text(is[i].name), field_text(was[i].name)) << i;
    EXPECT_EQ(is[i].user_num, was[i].user_num) << i;
  }
  if (now != old_file) {
    EXPECT_EQ(is.at(50).date, real_today());
  }

  auto next = to_opening_menu();
  for (const std::string& n : names_in(dir_)) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
  next->send("q");
  EXPECT_EQ(next->wait_exit(), 0);
  EXPECT_EQ(players().at(50).date, real_today());
}

// Two copies started at once on one game directory: exactly one plays, the other is sent
// back; both end with 0 and the one that played saved the caller.
TEST_F(ZorvRun, OfTwoCopiesStartedAtOnceExactlyOnePlays) {
  ZorvProcess a(dir_), b(dir_);
  auto visit = [](ZorvProcess& z) {
    if (z.answer_ansi()) {
      z.send(" ");
      if (z.wait_for(kMenuPrompt)) z.send("q");
    }
    return z.wait_exit();
  };
  int codes[2] = {-2, -2};
  std::thread ta([&] { codes[0] = visit(a); }), tb([&] { codes[1] = visit(b); });
  ta.join();
  tb.join();
  int playing = 0, refused = 0;
  for (ZorvProcess* z : {&a, &b}) {
    playing += z->output().find(kMenuPrompt) != std::string::npos;
    refused +=
        z->output().find("Zorv is being played on another node right now.") != std::string::npos;
  }
  EXPECT_EQ(playing, 1);
  EXPECT_EQ(refused, 1);
  EXPECT_EQ(codes[0], 0);
  EXPECT_EQ(codes[1], 0);
  EXPECT_EQ(players().at(50).date, real_today());
}

// A DOOR.SYS cut short or full of noise: start-up ends with 1 (its message is the sysop's),
// the caller is sent nothing, and the game directory is not touched but for the line the
// sysop's log gains.
TEST_F(ZorvRun, ABadDropFileEndsTheStartUpAndTouchesNothing) {
  const std::string good = read_file("DOOR.SYS");
  std::string noisy = good.substr(0, good.size() / 3);
  for (size_t i = 0; i < noisy.size(); i += 3)
    if (noisy[i] != '\n') noisy[i] = static_cast<char>(0x80 + i % 128);
  for (const std::string& bad : {std::string(), good.substr(0, 7), good.substr(0, good.size() / 3),
                                 noisy, std::string("\xff\xfb\x01\x1b[\x00\r\n", 9)}) {
    SCOPED_TRACE(bad.size());
    write_file("DOOR.SYS", bad);
    auto before = files_in(dir_);
    ZorvProcess z(dir_);
    EXPECT_EQ(z.wait_exit(), 1);
    EXPECT_EQ(z.output(), "");
    auto after = files_in(dir_);
    const std::string logged = after["zorv.log"].substr(before["zorv.log"].size());
    EXPECT_NE(logged.find("/DOOR.SYS!"), std::string::npos) << logged;
    before.erase("zorv.log");
    after.erase("zorv.log");
    EXPECT_EQ(after, before);
  }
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
