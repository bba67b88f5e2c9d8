/*
 * Puts a test between two ends of the program: keys go into a queue that the editors read through
 * the global ui, and results come back as saved screens and as files in a temporary directory.
 * SetUp has to come before anything else, because it enters that directory, clears the state that
 * earlier tests left in the globals and connects the script. Helpers then queue keys, run the
 * editor and read back what it drew or wrote. The save check repeats this whole cycle itself, once
 * for each fault or crash point.
 */
#include "cfg/cfg_testing.h"

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>

#include "cfg/config_file.h"
#include "cfg/program.h"
#include "cfg/state.h"
#include "console/conio.h"
#include "console/ui.h"
#include "records/field.h"
#include "records/posix_env.h"
#include "records/record_file.h"
#include "records/record_samples.h"
#include "records/testing/fault_env.h"

namespace cfg {

// The size test also guards the subtraction, which is unsigned and would wrap for a longer text;
// such a text comes back uncut. pad("abc", 5) gives "abc" and two blanks.
std::string pad(const std::string& s, size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}

bool ScriptBackend::key_waiting() {
  if (keys.empty()) throw ScriptRanOut{};
  return HeadlessBackend::key_waiting();
}

// The screen is copied before the key is taken, so at_key[i] shows what key i answered, not what
// it caused.
int ScriptBackend::read_key() {
  at_key.push_back(ui.screen);
  return HeadlessBackend::read_key();
}

void CfgTest::SetUp() {
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a literal.
  char tmpl[] = "/tmp/zorvcfg_test_XXXXXX";
  dir_ = std::string(mkdtemp(tmpl)) + "/";
  char cwd[4096];
  old_cwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
  ASSERT_EQ(chdir(dir_.c_str()), 0);
  reset_state();
  UIReset();
  UIInitialize();
  conio::reset();
  ui.backend = &script;
}

void CfgTest::TearDown() {
  // ui is global and outlives the fixture, so its pointer to the script member must go first.
  ui.backend = nullptr;
  // The process has to leave the directory before it is removed. If it cannot, the directory stays
  // on disk.
  if (chdir(old_cwd_.c_str()) != 0) return;
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void CfgTest::keys(std::initializer_list<int> codes) {
  for (int c : codes) script.push_key(c);
}

// Going through unsigned char keeps the codes positive: byte 0x82 is queued as 130, not as -126
// where char is signed.
void CfgTest::type(const std::string& text) {
  for (unsigned char c : text) script.push_key(c);
}

void CfgTest::repeat(int code, int count) {
  for (int i = 0; i < count; ++i) script.push_key(code);
}

// selected_ follows the editor's own selection, using Down alone and wrapping after the last row.
// With 12 rows, going from 11 to 3 queues four keys, by way of 12, 1 and 2. A row outside 1 to
// rows_ would keep the loop running forever.
void CfgTest::select(int row) {
  while (selected_ != row) {
    keys({kDown});
    selected_ = selected_ % rows_ + 1;
  }
}

void CfgTest::quit() {
  select(rows_);
  keys({kEnter});
}

void CfgTest::with_file_size_limit(long bytes, const std::function<void()>& body) {
  // The default action of SIGXFSZ ends the process; ignored, it lets the write return its error.
  signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered, so the old value can be set again without privileges.
  small.rlim_cur = static_cast<rlim_t>(bytes);
  setrlimit(RLIMIT_FSIZE, &small);
  // The limit holds for the whole process, so it must also be lifted when body throws, as it does
  // with ScriptRanOut.
  try {
    body();
  } catch (...) {
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, SIG_DFL);
    throw;
  }
  setrlimit(RLIMIT_FSIZE, &old);
  signal(SIGXFSZ, SIG_DFL);
}

// A run without faults gives the expected new file and the place of its write among the run's
// writes. Later runs repeat the same edit, break that write and compare the file with the old and
// new contents.
void CfgTest::each_fault_of_the_save(const std::string& file, const std::function<void()>& prepare,
                                     const std::function<int()>& edit,
                                     const std::function<void(int code)>& told, bool saved_again) {
  struct Run {
    int code = 0;
    std::string before, after;
    std::vector<WriteRecord> writes;
    bool crashed = false, temporary_left = false;
  };
  // Starts by tearing down the directory that SetUp or the run before it made; the last one is
  // left for the fixture's own TearDown. The script is emptied as well, so prepare must queue the
  // keys afresh each time.
  auto run_once = [&](const std::function<void(FaultEnv&)>& plan) {
    TearDown();
    script.keys.clear();
    script.at_key.clear();
    message.clear();
    restart_rows();
    SetUp();
    prepare();
    Run r;
    r.before = read_file(file);
    FaultEnv faults(posix_env());
    plan(faults);
    {
      // The scope covers the edit alone, so the files that prepare writes are neither counted nor
      // made to fail.
      EnvScope scope(faults);
      r.code = edit();
    }
    r.after = read_file(file);
    // The files name the test's directory, a new one each run.
    for (std::string* bytes : {&r.before, &r.after})
      for (size_t at; (at = bytes->find(dir_)) != std::string::npos;)
        bytes->replace(at, dir_.size(), "@/");
    r.writes = faults.writes();
    r.crashed = faults.crashed();
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      r.temporary_left |= e.path().filename().string().find(".tmp") != std::string::npos;
    return r;
  };
  const Run reference = run_once([](FaultEnv&) {});
  // If old and new were equal, the comparisons below would prove nothing.
  ASSERT_NE(reference.after, reference.before) << "the edit changed nothing";
  int index = -1;
  // The last matching write wins when the editor writes the file more than once.
  for (size_t i = 0; i < reference.writes.size(); ++i)
    if (reference.writes[i].path.ends_with(file)) index = static_cast<int>(i);
  ASSERT_GE(index, 0) << file << " was not written";
  const WriteRecord& w = reference.writes[static_cast<size_t>(index)];
  for (Fault fault :
       {Fault::kShortWrite, Fault::kNoSpace, Fault::kNoSpaceMidway, Fault::kIoError,
        Fault::kSyncFails, Fault::kRenameFails, Fault::kReadOnlyFile, Fault::kReadOnlyDirectory}) {
    SCOPED_TRACE(fault_name(fault));
    const Run r = run_once([&](FaultEnv& e) { e.fail_write(index, fault); });
    EXPECT_FALSE(r.temporary_left);
    if (fault == Fault::kShortWrite) {  // the rewrite writes the rest
      EXPECT_EQ(r.after, reference.after);
      EXPECT_EQ(r.code, reference.code);
      continue;
    }
    const WriteRecord& failed = r.writes.at(static_cast<size_t>(index));
    EXPECT_NE(failed.error, 0);
    EXPECT_FALSE(failed.renamed);
    if (saved_again) {
      // A full disk or a read-only file stays so: the second save fails as well.
      const bool lasting = fault == Fault::kNoSpace || fault == Fault::kNoSpaceMidway ||
                           fault == Fault::kReadOnlyFile || fault == Fault::kReadOnlyDirectory;
      bool written_again = false;
      // Only writes after the failed one count as a second save.
      for (size_t j = static_cast<size_t>(index) + 1; j < r.writes.size(); ++j)
        written_again |= r.writes[j].path.ends_with(file) && r.writes[j].renamed;
      EXPECT_EQ(written_again, !lasting);
      EXPECT_EQ(r.after, written_again ? reference.after : r.before);
    } else {
      EXPECT_EQ(r.after, r.before);
    }
    // The directory and screen of this run are still in place here, so told can look at them as
    // well as at the code.
    told(r.code);
  }
  std::map<std::string, int> outcomes;
  const long start = w.first_byte, size = static_cast<long>(w.bytes);
  for (Crash model : {Crash::kProcessKill, Crash::kPowerLoss}) {
    auto crash_case = [&](const std::string& what, const std::function<void(FaultEnv&)>& plan) {
      SCOPED_TRACE(std::string(crash_name(model)) + " " + what);
      const Run r = run_once(plan);
      EXPECT_TRUE(r.crashed);
      // Anything that equals neither whole version counts as torn.
      ++outcomes[r.after == r.before ? "old" : r.after == reference.after ? "new" : "torn"];
      if (model == Crash::kPowerLoss) {
        EXPECT_FALSE(r.temporary_left);
      }
    };
    // For 100 bytes the crashes come after 1, 51 and 100 of them. Setting the low bit keeps the
    // middle point at 1 or more even for a one-byte file.
    for (long at : {start + 1, start + (size / 2 | 1), start + size})
      crash_case("after byte " + std::to_string(at - start),
                 [&](FaultEnv& e) { e.crash_after_bytes(at, model); });
    crash_case("after the rename", [&](FaultEnv& e) { e.crash_after_rename(index, model); });
  }
  EXPECT_EQ(outcomes["torn"], 0);
  // Both results must occur, which shows that the crash points lie on both sides of the moment the
  // new file takes over. A missing key reads as 0 and fails here.
  EXPECT_GT(outcomes["old"], 0);
  EXPECT_GT(outcomes["new"], 0);
}

// A refused configuration gives 1 before any editor screen runs. The fixed kToday keeps results
// independent of the real date.
int CfgTest::run() {
  std::string err;
  if (!open_config(err)) {
    message = err;
    return 1;
  }
  return edit_configuration(kToday, message);
}

std::string CfgTest::read_file(const std::string& name) const {
  std::string bytes;
  read_whole_file(dir_ + name, bytes);
  return bytes;
}

// A failed ASSERT leaves only this helper: the test is marked as failed but goes on running.
void CfgTest::write_file(const std::string& name, const std::string& bytes) const {
  ASSERT_TRUE(write_file_atomic(dir_ + name, bytes));
}

// stat follows links, so a link to nothing counts as absent, while a directory counts as present.
bool CfgTest::exists(const std::string& name) const {
  struct stat st;
  return stat((dir_ + name).c_str(), &st) == 0;
}

// With no record read, the result is a zeroed one, so a test sees empty fields rather than an
// error.
config CfgTest::read_config() const {
  std::vector<config> c;
  read_records(dir_ + "zorv.cfg", c);
  return c.empty() ? zero_record<config>() : c[0];
}

void CfgTest::write_config(const config& c) const {
  ASSERT_TRUE(write_records(dir_ + "zorv.cfg", &c, 1));
}

config CfgTest::sample() const { return sample_config(dir_); }

void CfgTest::write_players(const std::vector<user_base>& players) const {
  ASSERT_TRUE(write_records(dir_ + "userbase.dat", players.data(), players.size()));
}

std::vector<user_base> CfgTest::read_players() const {
  std::vector<user_base> out;
  read_records(dir_ + "userbase.dat", out);
  return out;
}

void CfgTest::write_monsters(const std::string& name, const std::vector<monster>& ms) const {
  ASSERT_TRUE(write_records(dir_ + name, ms.data(), ms.size()));
}

std::vector<monster> CfgTest::read_monsters(const std::string& name) const {
  std::vector<monster> out;
  read_records(dir_ + name, out);
  return out;
}

std::vector<monster> CfgTest::monsters(int level, int count) {
  return sample_monsters(level, count, "beast");
}

const console::Screen& CfgTest::screen() const { return ui.screen; }

// at() throws for a key that was not read, so a wrong index fails the test instead of reading past
// the end.
const console::Screen& CfgTest::at_key(size_t i) const { return script.at_key.at(i); }

// Blank rows and the last row add their space too: "Save", an empty row and "Quit" give "Save",
// two spaces, "Quit" and one space.
std::string CfgTest::one_line(const console::Screen& s, int top, int bottom) {
  std::string out;
  for (int row = top; row <= bottom; ++row) {
    std::string r = s.row_text(row);
    while (!r.empty() && r.back() == ' ') r.pop_back();
    out += r + " ";
  }
  return out;
}

// Reading word by word drops the runs of blanks that one_line leaves, so the expected text need
// not know where rows break.
std::string CfgTest::prose(const console::Screen& s, int top, int bottom) {
  std::istringstream in(one_line(s, top, bottom));
  std::string out;
  for (std::string word; in >> word;) out += (out.empty() ? "" : " ") + word;
  return out;
}

std::string CfgTest::text(const console::Screen& s, int row, int left, int right) {
  std::string out;
  for (int col = left; col <= right; ++col) out += static_cast<char>(s.at(row, col).ch);
  return out;
}

::testing::AssertionResult CfgTest::attrs(const console::Screen& s, int row, int left, int right,
                                          int attr) {
  // Stops at the first cell that differs, so the message names the leftmost one.
  for (int col = left; col <= right; ++col) {
    if (s.at(row, col).attr != attr) {
      return ::testing::AssertionFailure()
             << "row " << row << " column " << col << " has attribute 0x" << std::hex
             << int{s.at(row, col).attr} << ", not 0x" << attr;
    }
  }
  return ::testing::AssertionSuccess();
}

}  // namespace cfg
