// Every write of a visit under every fault and every crash point, in-process.
//
// One visit does everything that writes a game file: the statistics made at start-up, mail
// sent from the opening menu (an append), the news rolled over on entering the village
// (yesterday's news: two rewrites), three messages read from the mail file, the talk wall
// trimmed and written on in the pub (a rewrite and an append), two news lines from three
// pitchers of ale (two appends), and the exit that the third pitcher brings: the player
// file of 40 players, both bulletins, the scoreboard, the mail purge and the statistics
// (rewrites). The visit runs once over a FaultEnv that records its writes; then, for each
// write, once more per fault and per crash point. After each run every game file must be
// what the visit's own writes make of it, never torn:
// - after a crash (a kill or a power loss), each file is one of the states the recorded
//   visit gave it: the old one or a new one, whole, and the news is only new once
//   yesterday's is kept; of each write's crashes some leave its file old and some new; the
//   next visit plays, sweeps the temporaries and saves the caller;
// - after a write that failed, the file of that write is as it was, every other file is
//   what the visit's writes made of it, the player file has every record in its place, no
//   temporary is left, every failed write (a full disk fails the later ones too) was told
//   to the caller (or, for the scoreboard, the sysop) with the game's own message, the exit
//   code is the game's, and the next visit plays;
// - after a short write, which the rewrite completes, everything is as in the recorded visit.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>

#include "game/testing/comms_call.h"
#include "game/testing/session.h"
#include "records/field.h"
#include "records/posix_env.h"
#include "records/testing/fault_env.h"

namespace {

constexpr int kPlayers = 40;
constexpr int kCaller = 17;  // Ann Smith, the caller of DOOR.SYS

using Files = std::map<std::string, std::string>;  // file name: bytes

// The end of what a visit sent, for a failure's message.
std::string tail(const std::string& sent) {
  return sent.substr(sent.size() > 600 ? sent.size() - 600 : 0);
}

bool is_temporary(const std::string& name) { return name.find(".tmp") != std::string::npos; }

// The lock file, the sysop's log and the temporaries are no game files: they hold no
// game's data. The log is written past the Env, so no fault of the Env reaches it.
bool is_game_file(const std::string& name) {
  return !is_temporary(name) && name != "zorv.lck" && name != "zorv.log";
}

// Mail for Bob, with three messages for Ann among it. A crash point falls inside each
// write whatever its size, so the files are small enough for a visit per case.
std::string mail_for_bob_and_ann() {
  std::string mail;
  const std::string body = std::string(70, 'm') + "\r\n";
  for (int i = 0; i < 60; ++i) {
    if (i % 20 == 7)
      mail += stored_message("~!ANN", "~!Bob~=", "for ann " + std::to_string(i) + "\r\n");
    std::string lines;
    for (int k = 0; k < 8; ++k) lines += body;
    mail += stored_message("~!BOB", "~^Cy~=", lines);
  }
  return mail;
}

// Yesterday's news, 200 lines of it.
std::string yesterdays_news() {
  std::string news = "6\r\n";
  for (int i = 0; i < 200; ++i) news += "~!Bob ~&was killed by a monster of the hills\r\n";
  return news;
}

std::string wall_of(int lines) {
  std::string wall;
  for (int i = 1; i <= lines; ++i)
    wall += "~!P" + std::to_string(i) + " says \"line " + std::to_string(i) + "\"\r\n";
  return wall;
}

// What one run of the visit did and left.
struct VisitRun {
  int code = -1;
  std::string sent, errors;  // to the caller; on standard error (the sysop's)
  std::vector<WriteRecord> writes;
  bool crashed = false;
  Files files;
};

// How the caller is told that a write of this file failed, and the exit code then. A
// failure before the exit handler is told and ends the visit through it, and the handler
// ends with 0 as after any visit; a fatal one inside the handler ends it there with 1.
struct Telling {
  std::string text;  // in what the caller was sent, or on standard error when `sysop`
  bool sysop = false;
  int code = 0;
};

class WriteFaults : public Session {
 public:
  void SetUp() override {
    Session::SetUp();
    conf.max_users = 99;
    write_config();
    std::vector<user_base> players;
    for (int i = 0; i < kPlayers; ++i) {
      user_base u = make_player(i == kCaller ? "Ann Smith" : "Player " + std::to_string(i),
                                i == kCaller ? "~!Ann"
                                : i == 1     ? "~!Bob"
                                             : "~!P" + std::to_string(i),
                                i);
      u.experience = i * 100;
      u.date = 6;  // last seen yesterday: saved, the caller's record says today
      if (i == kCaller) {
        u.level = 2;  // a pitcher costs 500
        u.money = 2000;
      }
      players.push_back(u);
    }
    write_players(players);
    fill_directory();
    before_ = files();
    reference_ = run_visit([](FaultEnv&) {});
  }

  // The files of the game directory besides the configuration and the players.
  virtual void fill_directory() {
    write_file("zorvmess.txt", mail_for_bob_and_ann());
    write_file("zorvnews.txt", yesterdays_news());
    write_file("zorvtalk.txt", wall_of(27));
  }

  // Every regular file of the game directory.
  Files files() const {
    Files out;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      if (e.is_regular_file()) out[e.path().filename().string()] = read_file(e.path().filename());
    return out;
  }

  // The game directory back as it was before the visit.
  void restore() {
    const Files now = files();
    for (const auto& [name, bytes] : now)
      if (!before_.count(name)) std::filesystem::remove(dir_ + name);
    for (const auto& [name, bytes] : before_) {
      auto it = now.find(name);
      if (it == now.end() || it->second != bytes) write_file(name, bytes);
    }
  }

  // The visit's keys: mail to Bob from the opening menu, the village (its news rolled over,
  // Ann's three messages shown), the pub, the talk wall read and written on, three
  // pitchers of ale, the third of which ends the visit.
  virtual void script() {
    press_key();
    menu("s");
    type_line("1");
    menu("y");
    type_line("a word for bob");
    type_line("");
    menu("p");
    keys("   ");  // a key after each of Ann's messages
    menu("pt");
    keys("  ");  // the wall's two <More> pauses
    menu("y");
    type_line("hello wall");
    press_key();
    keys("d d d");
    keys("   ");  // a key for each pause that a failed write makes
  }

  // The visit from the directory as it was before, with `plan` for its faults.
  VisitRun run_visit(const std::function<void(FaultEnv&)>& plan) {
    restore();
    start_new_visit();
    script();
    FaultEnv faults(posix_env());
    plan(faults);
    VisitRun run;
    testing::internal::CaptureStderr();
    {
      EnvScope scope(faults);
      run.code = play();
    }
    run.errors = testing::internal::GetCapturedStderr();
    run.sent = sent();
    run.writes = faults.writes();
    run.crashed = faults.crashed();
    run.files = files();
    return run;
  }

  // The next visit after a fault: it plays, no temporary is left once it holds the game,
  // and the caller is saved with every record in its place.
  void next_visit_plays() {
    start_new_visit();
    press_key();
    menu("q");
    press_key();
    EXPECT_EQ(play(), 0);
    for (const auto& [name, bytes] : files()) EXPECT_FALSE(is_temporary(name)) << name;
    EXPECT_TRUE(players_whole(read_file("userbase.dat")));
    EXPECT_EQ(players().at(kCaller).date, 7);
  }

  // The player file is the old one or a whole new one: every record there, in its place.
  bool players_whole(const std::string& now) const {
    const std::string& old = before_.at("userbase.dat");
    if (now == old) return true;
    if (now.size() != old.size()) return false;
    const auto was = decode_records<user_base>(old), is = decode_records<user_base>(now);
    for (size_t i = 0; i < is.size(); ++i)
      if (field_text(is[i].name) != field_text(was[i].name) || is[i].user_num != was[i].user_num)
        return false;
    return true;
  }

  // The states a file went through in the recorded visit: before it, then after each of
  // its writes.
  std::vector<std::string> states_of(const std::string& name) const {
    auto it = before_.find(name);
    std::vector<std::string> states{it == before_.end() ? std::string("(none)") : it->second};
    for (const WriteRecord& w : reference_.writes) {
      if (file_name(w.path) != name) continue;
      states.push_back(w.kind == WriteRecord::kRewrite ? w.data : states.back() + w.data);
    }
    return states;
  }

  // The file of recorded write `index` just before it and just after it.
  std::pair<std::string, std::string> states_around(int index) const {
    const std::string name = file_name(reference_.writes.at(static_cast<size_t>(index)).path);
    int nth = 0;  // how many writes of the file come before it
    for (int i = 0; i < index; ++i)
      nth += file_name(reference_.writes[static_cast<size_t>(i)].path) == name;
    const auto states = states_of(name);
    return {states.at(static_cast<size_t>(nth)), states.at(static_cast<size_t>(nth) + 1)};
  }

  // What the writes of `run` made of each file it wrote, from the directory before it.
  Files replayed(const VisitRun& run) const {
    Files out = before_;
    for (const WriteRecord& w : run.writes) {
      std::string& f = out[file_name(w.path)];
      if (w.kind == WriteRecord::kAppend)
        f += w.data;
      else if (w.renamed)
        f = w.data;
    }
    return out;
  }

  std::string file_name(const std::string& path) const {
    return path.starts_with(dir_) ? path.substr(dir_.size()) : path;
  }

  // The writes of the recorded visit that `wanted` picks, with their indices.
  std::vector<int> writes_where(const std::function<bool(const WriteRecord&)>& wanted) const {
    std::vector<int> out;
    for (size_t i = 0; i < reference_.writes.size(); ++i)
      if (wanted(reference_.writes[i])) out.push_back(static_cast<int>(i));
    return out;
  }

  // Every file after a crash is one of the states the recorded visit gave it.
  void expect_whole_after_crash(const VisitRun& run) {
    for (const auto& [name, bytes] : run.files) {
      if (!is_game_file(name)) continue;
      const auto states = states_of(name);
      EXPECT_NE(std::find(states.begin(), states.end(), bytes), states.end())
          << name << " is torn: " << bytes.size() << " bytes";
    }
    EXPECT_TRUE(players_whole(run.files.at("userbase.dat")));
    // The roll-over keeps yesterday's news before it starts today's: once the news file
    // is the new one, zorvold.txt holds the old news, whole.
    if (before_.count("zorvnews.txt") &&
        run.files.at("zorvnews.txt") != before_.at("zorvnews.txt")) {
      EXPECT_EQ(run.files.count("zorvold.txt") ? run.files.at("zorvold.txt") : "(none)",
                before_.at("zorvnews.txt"));
    }
  }

  // After a failed write: each file as the run's writes made it, the failed one's file as it
  // was before, no temporary, the player file and the statistics whole. Every write that
  // failed is told (a full disk or a read-only directory fails the later ones too), and the
  // exit code is the one their tellings give.
  void expect_told(const VisitRun& run, int index) {
    const WriteRecord& failed = run.writes.at(static_cast<size_t>(index));
    EXPECT_NE(failed.error, 0) << "the write did not fail";
    EXPECT_FALSE(failed.renamed);
    const Files replay = replayed(run);
    for (const auto& [name, bytes] : run.files) {
      EXPECT_FALSE(is_temporary(name)) << name << " left";
      if (is_game_file(name)) {
        EXPECT_EQ(bytes, replay.at(name)) << name;
      }
    }
    EXPECT_TRUE(players_whole(run.files.at("userbase.dat")));
    const auto stats = run.files.find("dstats.dat");
    if (stats != run.files.end()) {
      EXPECT_EQ(stats->second.size(), date_stats::kSize);
    }
    int code = 0;
    for (size_t i = 0; i < run.writes.size(); ++i) {
      const WriteRecord& w = run.writes[i];
      if (w.error == 0) continue;
      EXPECT_FALSE(w.renamed) << w.path << " renamed after a failed write";
      const Telling telling = telling_of(w, i == 0);
      code = std::max(code, telling.code);
      const std::string& where = telling.sysop ? run.errors : run.sent;
      EXPECT_NE(where.find(telling.text), std::string::npos)
          << file_name(w.path) << ": not told \"" << telling.text
          << "\": " << where.substr(where.size() > 300 ? where.size() - 300 : 0);
    }
    EXPECT_EQ(run.code, code) << tail(run.sent);
  }

  // How a failed write of `w` is told; `first`: it is the visit's first write.
  Telling telling_of(const WriteRecord& w, bool first) const {
    const std::string name = file_name(w.path);
    if (name == "userbase.dat") return {"Cant open " + w.path, false, 1};
    // The statistics are written at start-up (when there are none) and in the exit handler.
    if (name == "dstats.dat") return {"Can't open " + w.path, false, first ? 0 : 1};
    if (name == "bull.ans" || name == "bull.txt") return {"cannot open file", false, 1};
    if (name == "bull.html") return {"cannot write the scoreboard " + w.path, true};
    if (name == "zorvmess.txt" && w.kind == WriteRecord::kAppend) return {"File not found"};
    if (name == "zorvmess.txt" && before_.count(name)) return {"Your read mail stays in"};
    // The news, yesterday's news, the talk wall, and a missing mail file made empty.
    return {w.path + " not found"};
  }

  // Runs the table for the recorded writes `indices`: every fault, every crash point.
  // Returns how many cases it ran.
  int run_table(const std::vector<int>& indices) {
    EXPECT_FALSE(indices.empty());
    int cases = 0;
    for (int index : indices) {
      const WriteRecord& w = reference_.writes.at(static_cast<size_t>(index));
      SCOPED_TRACE("write " + std::to_string(index) + ": " + file_name(w.path) +
                   (w.kind == WriteRecord::kAppend ? " (append, " : " (rewrite, ") +
                   std::to_string(w.bytes) + " bytes)");
      for (Fault fault : {Fault::kShortWrite, Fault::kNoSpace, Fault::kNoSpaceMidway,
                          Fault::kIoError, Fault::kSyncFails, Fault::kRenameFails,
                          Fault::kReadOnlyFile, Fault::kReadOnlyDirectory}) {
        const bool rewrite_only = fault == Fault::kSyncFails || fault == Fault::kRenameFails;
        if (rewrite_only && w.kind == WriteRecord::kAppend) continue;
        if (fault == Fault::kNoSpaceMidway && w.bytes < 2) continue;
        // A file made empty writes no data: the faults of a write() cannot meet it.
        const bool data_fault =
            fault == Fault::kShortWrite || fault == Fault::kNoSpace || fault == Fault::kIoError;
        if (data_fault && w.bytes == 0) continue;
        SCOPED_TRACE(fault_name(fault));
        const VisitRun run = run_visit([&](FaultEnv& e) { e.fail_write(index, fault); });
        ++cases;
        if (fault == Fault::kShortWrite) {
          EXPECT_EQ(run.files, reference_.files);
          EXPECT_EQ(run.code, reference_.code);
          continue;
        }
        expect_told(run, index);
        next_visit_plays();
      }
      const long start = w.first_byte, size = static_cast<long>(w.bytes);
      std::vector<long> points = {start + 1, start + (size / 2 | 1), start + size};
      if (size == 0) points.clear();
      // What the crashes left of the write's own file: as before it ("old") or after it
      // ("new"). Both come: a crash in its data keeps the old file, a kill after its
      // rename (or its append) the new one.
      const std::string name = file_name(w.path);
      const auto around = states_around(index);
      const std::string &old_state = around.first, &new_state = around.second;
      std::map<std::string, int> outcomes;
      for (Crash model : {Crash::kProcessKill, Crash::kPowerLoss}) {
        auto crash_case = [&](const std::string& what, const std::function<void(FaultEnv&)>& plan) {
          SCOPED_TRACE(std::string(crash_name(model)) + " " + what);
          const VisitRun run = run_visit(plan);
          ++cases;
          EXPECT_TRUE(run.crashed);
          expect_whole_after_crash(run);
          auto it = run.files.find(name);
          const std::string now = it == run.files.end() ? std::string("(none)") : it->second;
          ++outcomes[now == old_state ? "old" : now == new_state ? "new" : "other"];
          if (model == Crash::kPowerLoss) {
            for (const auto& [name, bytes] : run.files) EXPECT_FALSE(is_temporary(name)) << name;
          }
          next_visit_plays();
        };
        for (long at : points)
          crash_case("after byte " + std::to_string(at - start) + " of it",
                     [&](FaultEnv& e) { e.crash_after_bytes(at, model); });
        if (w.kind == WriteRecord::kRewrite)
          crash_case("after its rename", [&](FaultEnv& e) { e.crash_after_rename(index, model); });
      }
      EXPECT_GT(outcomes["old"], 0);
      EXPECT_GT(outcomes["new"], 0);
    }
    std::printf("%d fault cases\n", cases);
    return cases;
  }

  int table_for(const std::string& name, std::optional<WriteRecord::Kind> kind = std::nullopt) {
    return run_table(writes_where([&](const WriteRecord& w) {
      return file_name(w.path) == name && (!kind || w.kind == *kind);
    }));
  }

  Files before_;
  VisitRun reference_;
};

// The recorded visit itself: it made every write the tables below fault, in this order.
TEST_F(WriteFaults, TheVisitMakesEveryWriteOfTheTables) {
  std::vector<std::string> made;
  for (const WriteRecord& w : reference_.writes)
    made.push_back(file_name(w.path) + (w.kind == WriteRecord::kAppend ? " +" : ""));
  EXPECT_EQ(made, (std::vector<std::string>{
                      "dstats.dat", "zorvmess.txt +", "zorvold.txt", "zorvnews.txt", "zorvtalk.txt",
                      "zorvtalk.txt +", "zorvnews.txt +", "zorvnews.txt +", "userbase.dat",
                      "bull.ans", "bull.txt", "bull.html", "zorvmess.txt", "dstats.dat"}))
      << reference_.sent.substr(reference_.sent.size() > 2000 ? reference_.sent.size() - 2000 : 0);
  EXPECT_EQ(reference_.code, 0);
  const Files replay = replayed(reference_);
  for (const auto& [name, bytes] : reference_.files) {
    if (is_game_file(name)) {
      EXPECT_EQ(bytes, replay.at(name)) << name;
    }
  }
  for (const WriteRecord& w : reference_.writes) EXPECT_EQ(w.error, 0) << w.path;
  EXPECT_EQ(decode_records<user_base>(reference_.files.at("userbase.dat")).at(kCaller).money, 500u);
  // The exit saved the caller, dated today; the purge took Ann's read mail out.
  const std::string& players = reference_.files.at("userbase.dat");
  EXPECT_NE(players, before_.at("userbase.dat"));
  EXPECT_EQ(decode_records<user_base>(players).at(kCaller).date, 7);
  EXPECT_LT(reference_.files.at("zorvmess.txt").size(), before_.at("zorvmess.txt").size());
  EXPECT_EQ(reference_.files.at("zorvmess.txt").find("~!ANN"), std::string::npos);
  // The news rolled over: yesterday's in zorvold.txt, today's begun with its day.
  EXPECT_EQ(reference_.files.at("zorvold.txt"), before_.at("zorvnews.txt"));
  EXPECT_TRUE(reference_.files.at("zorvnews.txt").starts_with("7\r\n"));
}

TEST_F(WriteFaults, ThePlayerFile) { table_for("userbase.dat"); }

TEST_F(WriteFaults, TheBulletins) {
  table_for("bull.ans");
  table_for("bull.txt");
}

TEST_F(WriteFaults, TheScoreboard) { table_for("bull.html"); }

TEST_F(WriteFaults, TheStatistics) { table_for("dstats.dat"); }

TEST_F(WriteFaults, TheMailPurge) { table_for("zorvmess.txt", WriteRecord::kRewrite); }

TEST_F(WriteFaults, MailSent) { table_for("zorvmess.txt", WriteRecord::kAppend); }

TEST_F(WriteFaults, TheNewsRollOver) {
  table_for("zorvold.txt");
  table_for("zorvnews.txt", WriteRecord::kRewrite);
}

TEST_F(WriteFaults, NewsAppended) { table_for("zorvnews.txt", WriteRecord::kAppend); }

TEST_F(WriteFaults, TheTalkWall) { table_for("zorvtalk.txt"); }

// The first visit to a game directory with no mail, news or talk wall yet: the game makes
// each of them (empty, or with today's day for the news), and those writes are faulted and
// crashed as every other.
class WriteFaultsInANewDirectory : public WriteFaults {
 public:
  void fill_directory() override {}
  void script() override {
    press_key();
    menu("p");   // the village: the news file and the mail file made
    menu("pt");  // the pub's talk wall, made empty
    menu("y");
    type_line("hello wall");
    press_key();
    keys("d d d");
    keys("   ");  // a key for each pause that a failed write makes
  }
};

TEST_F(WriteFaultsInANewDirectory, TheVisitMakesTheFilesThatAreMissing) {
  std::vector<std::string> made;
  for (const WriteRecord& w : reference_.writes)
    made.push_back(file_name(w.path) + (w.kind == WriteRecord::kAppend ? " +" : ""));
  EXPECT_EQ(made, (std::vector<std::string>{"dstats.dat", "zorvnews.txt", "zorvmess.txt",
                                            "zorvtalk.txt", "zorvtalk.txt +", "zorvnews.txt +",
                                            "zorvnews.txt +", "userbase.dat", "bull.ans",
                                            "bull.txt", "bull.html", "dstats.dat"}))
      << tail(reference_.sent);
  EXPECT_EQ(reference_.code, 0);
  for (const WriteRecord& w : reference_.writes) EXPECT_EQ(w.error, 0) << w.path;
  EXPECT_EQ(reference_.files.at("zorvmess.txt"), "");
  EXPECT_TRUE(reference_.files.at("zorvnews.txt").starts_with("7\r\n"));
  EXPECT_EQ(reference_.files.at("zorvtalk.txt"), reference_.writes.at(4).data);
}

TEST_F(WriteFaultsInANewDirectory, TheFilesMade) {
  table_for("zorvnews.txt", WriteRecord::kRewrite);
  table_for("zorvmess.txt", WriteRecord::kRewrite);
  table_for("zorvtalk.txt", WriteRecord::kRewrite);
}

// A crash before the first byte of the visit leaves every file as it was.
TEST_F(WriteFaults, ACrashBeforeAnyWriteChangesNothing) {
  for (Crash model : {Crash::kProcessKill, Crash::kPowerLoss}) {
    SCOPED_TRACE(crash_name(model));
    const VisitRun run = run_visit([&](FaultEnv& e) { e.crash_after_bytes(0, model); });
    EXPECT_TRUE(run.crashed);
    for (const auto& [name, bytes] : run.files)
      if (is_game_file(name)) {
        EXPECT_EQ(bytes, before_.at(name)) << name;
      }
    next_visit_plays();
  }
}

}  // namespace
