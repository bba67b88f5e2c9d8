// The long fault campaign on the real zorv: visits that are killed, hung up, run out of
// disk, refused their files or started twice at once, with bad caller bytes and bad drop
// files among them, at random moments. After every run the player file is the old file or
// a whole new one, and the next visit plays and sweeps the temporaries a killed rewrite
// left.
//
// It is a stress run, not a test of `make test`: the tests fault every write at every
// point deterministically and in-process (game/visit/write_faults_test.cpp) and kill the
// real program once (ZorvRun). bench/fuzz.sh runs this with ZORV_FAULT_RUNS=N visits
// (FAULT_RUNS there); ZORV_FAULT_SEED=S repeats the campaign that printed seed S. As root
// the full disk is a small tmpfs of its own, otherwise `ulimit -f`.
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>

#include "game/testing/session.h"
#include "game/testing/zorv_process.h"
#include "records/field.h"
#include "testsupport/read_only.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kInUse = "Zorv is being played on another node right now.";
constexpr int kPlayers = 40;
constexpr int kCaller = 17;  // Ann Smith, the caller of DOOR.SYS

// What the campaign did and found.
struct Figures {
  std::atomic<int> runs{0}, kills{0}, kills_in_write{0}, signals{0}, disk_full{0}, read_only{0},
      two_copies{0}, bad_inputs{0}, told{0}, data_lost{0};
};

int env_int(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

bool has_temporary(const std::string& dir) {
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().find(".tmp") != std::string::npos) return true;
  return false;
}

std::string bytes_of(const std::string& path) {
  std::string b;
  read_whole_file(path, b);
  return b;
}

class FaultInjection : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    // Keys sent to a copy that has just ended must not end the test (zorv sets its own).
    old_sigpipe_ = std::signal(SIGPIPE, SIG_IGN);
    conf.max_users = 99;
    write_config();
    std::vector<user_base> players;
    for (int i = 0; i < kPlayers; ++i) {
      user_base u = make_player(i == kCaller ? "Ann Smith" : "Player " + std::to_string(i),
                                "~!P" + std::to_string(i), i);
      u.experience = i * 100;
      players.push_back(u);
    }
    write_players(players);
    old_players_ = read_file("userbase.dat");
    seed_ = static_cast<unsigned>(env_int("ZORV_FAULT_SEED", static_cast<int>(std::time(nullptr))));
  }

  void TearDown() override {
    std::signal(SIGPIPE, old_sigpipe_);
    if (!disk_.empty()) ::umount2(disk_.c_str(), MNT_DETACH);
    Session::TearDown();
  }

  // The player file of `dir` is the old one or a whole new one: every record there, in
  // its place, the caller's in it.
  bool players_whole(const std::string& dir) const {
    const std::string now = bytes_of(dir + "userbase.dat");
    if (now == old_players_) return true;
    if (now.size() != old_players_.size()) return false;
    const auto was = decode_records<user_base>(old_players_), is = decode_records<user_base>(now);
    for (size_t i = 0; i < is.size(); ++i)
      if (field_text(is[i].name) != field_text(was[i].name) || is[i].user_num != was[i].user_num)
        return false;
    return true;
  }

  // A visit to the opening menu, its first steps checked: it plays, and no temporary of an
  // earlier killed rewrite is left once it holds the game.
  std::unique_ptr<ZorvProcess> to_menu(const std::string& dir) {
    auto z = std::make_unique<ZorvProcess>(dir);
    if (!z->answer_ansi()) return nullptr;
    z->send(" ");
    if (!z->wait_for(kMenuPrompt)) return nullptr;
    return z;
  }

  // A visit that plays and ends with Q, leaving the caller saved and nothing temporary.
  bool clean_visit(const std::string& dir) {
    auto z = to_menu(dir);
    if (!z) return false;
    const bool swept = !has_temporary(dir);
    const bool ended = quit(*z) == 0;
    return swept && ended && players_whole(dir) && caller_saved(dir);
  }

  // Q at the menu, then a key now and then for a failed write's pause, until it ends.
  static int quit(ZorvProcess& z) {
    z.send("q");
    return keys_until_end(z);
  }
  static int keys_until_end(ZorvProcess& z) {
    for (int i = 0; i < 30 && !z.ended(); ++i) {
      z.wait_for("\x01", 1);  // reads what comes for a second (so it never blocks writing)
      z.send(" ");
    }
    return z.wait_exit();
  }
  // A visit on a limited disk or directory: to the menu and Q, or to the end of start-up
  // (with a key for each pause a failure makes).
  static int visit(ZorvProcess& z) {
    if (!z.answer_ansi()) return keys_until_end(z);
    z.send(" ");
    for (int i = 0; i < 8 && !z.ended(); ++i) {
      if (z.wait_for(kMenuPrompt, 1)) return quit(z);
      if (i >= 3) z.send(" ");
    }
    return keys_until_end(z);
  }

  static bool caller_saved(const std::string& dir) {
    const auto players = decode_records<user_base>(bytes_of(dir + "userbase.dat"));
    return players.size() > kCaller && players[kCaller].date == real_today();
  }

  // Bytes a caller's client might send by mistake: controls, ESC, telnet's IAC, 8-bit.
  static std::string bad_bytes(std::mt19937& rng) {
    std::string out(1 + rng() % 24, '\0');
    for (char& c : out) c = static_cast<char>(rng() % 256);
    return out;
  }

  // The visit goes into the village or not, with or without bad bytes.
  void wander(ZorvProcess& z, std::mt19937& rng) {
    if (rng() % 2) z.send("p");
    if (rng() % 3 == 0) {
      z.send(bad_bytes(rng));
      ++figures_.bad_inputs;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 200));
  }

  // SIGKILL at a random moment of a visit, of its exit or of its start-up.
  void kill_run(const std::string& dir, std::mt19937& rng) {
    std::unique_ptr<ZorvProcess> z;
    if (rng() % 5 == 0) {
      z = std::make_unique<ZorvProcess>(dir);
      z->answer_ansi();
      std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 400));
    } else {
      z = to_menu(dir);
      ASSERT_TRUE(z) << "a visit after a fault did not reach the menu";
      EXPECT_FALSE(has_temporary(dir)) << "temporaries not swept";
      wander(*z, rng);
      z->send("q");
      if (rng() % 2) {
        const auto give_up = Clock::now() + std::chrono::seconds(3);
        while (!has_temporary(dir) && Clock::now() < give_up) {
        }
        for (unsigned spin = rng() % 200000; spin > 0; --spin) asm volatile("" ::: "memory");
      } else {
        std::this_thread::sleep_for(std::chrono::microseconds(rng() % 1500000));
      }
    }
    z->signal(SIGKILL);
    z->wait_exit();
    ++figures_.kills;
    if (has_temporary(dir)) ++figures_.kills_in_write;
    if (!players_whole(dir)) ++figures_.data_lost;
  }

  // SIGHUP or SIGTERM at a random moment of a visit: the caller is saved as by Q.
  void signal_run(const std::string& dir, std::mt19937& rng) {
    auto z = to_menu(dir);
    ASSERT_TRUE(z) << "a visit after a fault did not reach the menu";
    wander(*z, rng);
    z->signal(rng() % 2 ? SIGHUP : SIGTERM);
    ++figures_.signals;
    const int code = z->wait_exit();
    EXPECT_EQ(code, 0) << z->output().substr(z->output().size() > 400 ? z->output().size() - 400
                                                                      : 0);
    if (!players_whole(dir) || !caller_saved(dir)) ++figures_.data_lost;
  }

  // The visits of one worker in its own copy of the game directory.
  void worker(int w, int runs) {
    std::mt19937 rng(seed_ + static_cast<unsigned>(w));
    const std::string dir = copy_of_game_directory("w" + std::to_string(w));
    for (int r = 0; r < runs; ++r) {
      if (rng() % 10 < 7)
        kill_run(dir, rng);
      else
        signal_run(dir, rng);
      ++figures_.runs;
    }
    EXPECT_TRUE(clean_visit(dir)) << "worker " << w << ": the visit after the last fault";
  }

  // A small tmpfs of its own at `at`, in a mount namespace of this test's process (and of
  // the programs it starts), when the machine allows it; false otherwise. The test runs
  // in a process of its own, with no other thread, as unshare needs.
  bool mount_small_disk(const std::string& at) {
    if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) return false;
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
    fs::create_directory(at);
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=8m") != 0) return false;
    disk_ = at;
    return true;
  }
  // The small disk takes `size` bytes at most (at least what it holds now).
  bool resize_disk(unsigned long size) {
    const std::string options = "size=" + std::to_string((size + 4095) / 4096 * 4096);
    return ::mount(nullptr, disk_.c_str(), nullptr, MS_REMOUNT, options.c_str()) == 0;
  }
  unsigned long disk_used() const {
    struct statvfs v {};
    ::statvfs(disk_.c_str(), &v);
    return (v.f_blocks - v.f_bfree) * v.f_frsize;
  }

  // A visit whose writes meet a full disk: a small tmpfs filled up to a random number of
  // bytes when the machine allows it, else `ulimit -f` with SIGXFSZ ignored, so that a
  // write past the limit fails as on a full disk. The player file is the old or a whole
  // new one, the statistics whole; a failed write is told; the next visit plays.
  void disk_full_run(const std::string& dir, std::mt19937& rng) {
    write_records(dir + "userbase.dat", decode_records<user_base>(old_players_).data(), kPlayers);
    unsigned long room = rng() % (old_players_.size() + 6000);
    std::unique_ptr<ZorvProcess> z;
    if (!disk_.empty()) {
      ASSERT_TRUE(resize_disk(disk_used() + room));
      z = std::make_unique<ZorvProcess>(dir);
    } else {
      // The limit and the ignored signal are inherited by the program; this process
      // writes nothing while they are set.
      room += 2000;
      rlimit old{}, small{room, room};
      getrlimit(RLIMIT_FSIZE, &old);
      small.rlim_max = old.rlim_max;
      auto before = std::signal(SIGXFSZ, SIG_IGN);
      setrlimit(RLIMIT_FSIZE, &small);
      z = std::make_unique<ZorvProcess>(dir);
      setrlimit(RLIMIT_FSIZE, &old);
      std::signal(SIGXFSZ, before);
    }
    ++figures_.disk_full;
    const int code = visit(*z);
    EXPECT_TRUE(code == 0 || code == 1) << code;
    if (code == 1) {
      ++figures_.told;
      const std::string& out = z->output();
      EXPECT_TRUE(out.find("Cant open") != std::string::npos ||
                  out.find("Can't open") != std::string::npos ||
                  out.find("not found") != std::string::npos ||
                  out.find("cannot") != std::string::npos)
          << room << " bytes free: " << out.substr(out.size() > 300 ? out.size() - 300 : 0);
    }
    if (!players_whole(dir)) ++figures_.data_lost;
    const std::string stats = bytes_of(dir + "dstats.dat");
    if (!stats.empty() && stats.size() != date_stats::kSize) ++figures_.data_lost;
    if (!disk_.empty()) {
      ASSERT_TRUE(resize_disk(8 << 20));
    }
    EXPECT_TRUE(clean_visit(dir)) << "the visit after a full disk with " << room << " bytes free";
  }

  // A read-only player file, then a read-only game directory: the exit says it cannot
  // write, and nothing is replaced.
  void read_only_runs() {
    for (const std::string& target : {dir_ + "userbase.dat", dir_}) {
      SCOPED_TRACE(target);
      ASSERT_TRUE(set_read_only(target, true));
      ++figures_.read_only;
      const std::string before = read_file("userbase.dat");
      ZorvProcess z(dir_);
      const int code = visit(z);
      set_read_only(target, false);
      EXPECT_EQ(code, 1) << z.output();
      EXPECT_NE(z.output().find("Cant open"), std::string::npos) << z.output();
      EXPECT_EQ(read_file("userbase.dat"), before);
      if (read_file("userbase.dat") != before) ++figures_.data_lost;
      EXPECT_TRUE(clean_visit(dir_));
    }
  }

  // Two copies started at once on one game directory: exactly one plays.
  void two_copies_run() {
    ++figures_.two_copies;
    ZorvProcess a(dir_), b(dir_);
    std::atomic<int> codes[2] = {-2, -2};
    std::thread ta([&] { codes[0] = visit(a); }), tb([&] { codes[1] = visit(b); });
    ta.join();
    tb.join();
    int playing = 0, refused = 0;
    for (ZorvProcess* z : {&a, &b}) {
      playing += z->output().find(kMenuPrompt) != std::string::npos;
      refused += z->output().find(kInUse) != std::string::npos;
    }
    EXPECT_EQ(playing, 1);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(codes[0], 0);
    EXPECT_EQ(codes[1], 0);
    if (!players_whole(dir_) || !caller_saved(dir_)) ++figures_.data_lost;
  }

  // A DOOR.SYS cut short or full of noise: start-up ends (its message is the sysop's),
  // the caller is sent nothing, nothing of the game directory is touched.
  void bad_drop_file_run(std::mt19937& rng) {
    ++figures_.bad_inputs;
    const std::string good = read_file("DOOR.SYS");
    std::string bad = good.substr(0, rng() % (good.size() / 2));
    if (rng() % 2)
      for (char& c : bad)
        if (c != '\n' && rng() % 3 == 0) c = static_cast<char>(rng() % 256);
    write_file("DOOR.SYS", bad);
    const std::string before = read_file("userbase.dat");
    ZorvProcess z(dir_);
    EXPECT_EQ(z.wait_exit(), 1);
    EXPECT_EQ(z.output(), "");  // the message is the sysop's; the caller gets nothing
    if (read_file("userbase.dat") != before) ++figures_.data_lost;
    write_file("DOOR.SYS", good);
  }

  // The figures of the test, on one line that bench/fuzz.sh shows; nothing may be lost.
  void report(const char* what) {
    const Figures& f = figures_;
    std::printf(
        "fault campaign, %s (seed %u): %d visit runs, %d SIGKILLs (%d inside a write window), "
        "%d SIGHUP/SIGTERM, %d full disks (%d ended with a message), %d read-only, "
        "%d two copies at once, %d bad inputs; data lost: %d\n",
        what, seed_, f.runs.load(), f.kills.load(), f.kills_in_write.load(), f.signals.load(),
        f.disk_full.load(), f.told.load(), f.read_only.load(), f.two_copies.load(),
        f.bad_inputs.load(), f.data_lost.load());
    EXPECT_EQ(f.data_lost.load(), 0);
  }

  std::string old_players_;
  unsigned seed_ = 0;
  void (*old_sigpipe_)(int) = SIG_DFL;
  std::string disk_;  // the small tmpfs of the full-disk runs, when there is one
  Figures figures_;
};

// SIGKILL at random moments of visits, their exits and their start-ups, and SIGHUP or
// SIGTERM at random moments of visits, four visits at a time in copies of the directory.
TEST_F(FaultInjection, KillsAndHangUpsAtRandomMomentsLoseNothing) {
  const int runs = env_int("ZORV_FAULT_RUNS", 16);
  constexpr int kWorkers = 4;
  std::vector<std::thread> threads;
  for (int w = 0; w < kWorkers; ++w)
    threads.emplace_back([this, w, runs] { worker(w, runs / kWorkers + (w < runs % kWorkers)); });
  for (std::thread& t : threads) t.join();
  report("kills and hang-ups");
  EXPECT_GT(figures_.kills.load(), 0);
}

TEST_F(FaultInjection, AFullDiskDuringAVisitTearsNothingAndIsTold) {
  std::mt19937 rng(seed_);
  const bool tmpfs = mount_small_disk(dir_ + "disk");
  const std::string dir = tmpfs ? copy_of_game_directory("disk") : dir_;
  for (int i = std::max(2, env_int("ZORV_FAULT_RUNS", 16) / 8); i > 0; --i) disk_full_run(dir, rng);
  report(tmpfs ? "full disk (a small tmpfs)" : "full disk (ulimit -f)");
}

TEST_F(FaultInjection, AReadOnlyPlayerFileOrGameDirectoryIsNeverReplaced) {
  for (const std::string& target : {dir_ + "userbase.dat", dir_}) {
    const bool can = set_read_only(target, true);
    set_read_only(target, false);
    if (!can) GTEST_SKIP() << target << " cannot be made read-only here";
  }
  for (int i = std::max(1, env_int("ZORV_FAULT_RUNS", 16) / 40); i > 0; --i) read_only_runs();
  report("read-only");
}

TEST_F(FaultInjection, OfTwoCopiesStartedAtOnceExactlyOnePlays) {
  for (int i = std::max(1, env_int("ZORV_FAULT_RUNS", 16) / 20); i > 0; --i) two_copies_run();
  report("two copies");
}

TEST_F(FaultInjection, ABadDropFileEndsTheStartUpAndTouchesNothing) {
  std::mt19937 rng(seed_);
  for (int i = std::max(4, env_int("ZORV_FAULT_RUNS", 16) / 4); i > 0; --i) bad_drop_file_run(rng);
  report("bad drop files");
}

}  // namespace
