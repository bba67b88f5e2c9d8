/*
 * Runs whole visits of zorv inside the test process, in a temporary game directory that is also
 * the current directory. SetUp fills it with configuration, drop file, screens, story set and
 * monsters, and start_new_visit points the game's globals at the fixture's own clock, caller and
 * local screen. Caller and sysop keys are queued with due times on one running time, next_key_ms_,
 * and play holds them back until ANSI detection is over before it enters zorv_main. TearDown takes
 * the globals off the fixture again.
 */
#include "game/testing/session.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "ems/emssubr.h"
#include "records/field.h"
#include "records/install_files.h"
#include "records/record_samples.h"
#include "testsupport/command_line.h"

namespace {

// A small set of screens: enough for the spine to show every screen it needs.
void write_screens(Session& s);

// tm counts years from 1900 and months from 0, so 2026 and 3 are stored as 126 and 2. timegm reads
// the fields as UTC, which is local time here because SetUp sets TZ to UTC0.
std::time_t time_of(int year, int month, int day, int hour, int minute) {
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return timegm(&t);
}

std::time_t fixed_start() { return time_of(2026, 3, 7, 14, 30); }

}  // namespace

void Session::SetUp() {
  setenv("TZ", "UTC0", 1);
  tzset();
  temp_ = std::make_unique<TempDir>("session");
  dir_ = temp_->prefix();
  char cwd[4096];
  old_cwd_ = getcwd(cwd, sizeof cwd) ? cwd : "/";
  // FAIL returns at once, so no game file is written while the process still stands in another
  // directory.
  if (chdir(dir_.c_str()) != 0) FAIL() << "cannot enter " << dir_;

  start_new_visit();
  // write_config saves conf as it stands, so conf is filled first; a test that changes conf
  // afterwards has to call write_config again.
  conf = make_config(dir_);
  write_config();
  write_door_cfg();
  write_door_sys("Ann Smith");
  write_screens(*this);
  write_story_set("item_01.dat", 9);
  for (int level = 1; level <= 12; ++level) write_level_file(level);
}

// Replacing caller and local also drops their clock callbacks, which is why both are set again at
// the end. The callbacks read clock.now_ms when called, so they follow a later set_date. Files,
// conf and a chosen ems_pages_ carry over to the next visit, while queued keys and the terminal's
// answers go back to their defaults.
void Session::start_new_visit() {
  clock = FakeClock(fixed_start());
  caller = CaptureConnection{};
  local = console::HeadlessBackend{};
  next_key_ms_ = 0;
  keys_started_ms_ = 0;
  answer_ansi_ = true;
  probe_columns_ = 0;
  reset_program_state();
  if (ems_pages_ >= 0) ems_configure(ems_pages_);
  set_clock(&clock);
  ui.backend = &local;
  td.connection = &caller;
  local.clock = [this] { return clock.now_ms; };
  caller.clock = [this] { return clock.now_ms; };
}

// The globals point at members of this fixture, so they are cleared before it is destroyed. The
// process goes back to its old directory before temp_ is released, so that it does not stand in a
// directory being given up.
void Session::TearDown() {
  set_clock(nullptr);
  ui.backend = nullptr;
  td.connection = nullptr;
  reset_exit_routines();
  if (chdir(old_cwd_.c_str()) != 0) return;
  temp_.reset();
}

config Session::make_config(const std::string& dir) { return sample_config(dir); }

// A failed ASSERT_TRUE leaves only this function: the test is marked as failed, but its caller
// runs on. The other writers here behave alike.
void Session::write_config() { ASSERT_TRUE(write_records(dir_ + "zorv.cfg", &conf, 1)); }

void Session::write_door_sys(const std::string& name, bool gr, int minutes) {
  std::vector<std::string> lines(36, "");
  lines[0] = "COM1:";
  lines[1] = "2400";
  lines[3] = "1";
  lines[9] = name;
  lines[10] = "Testville";
  lines[11] = "555-0100";
  lines[14] = "30";
  lines[18] = std::to_string(minutes);
  lines[19] = gr ? "GR" : "NG";
  lines[35] = name;
  std::string text;
  for (const std::string& l : lines) text += l + "\r\n";
  write_file("DOOR.SYS", text);
}

void Session::write_door_cfg(const std::string& settings) {
  write_file("door.cfg", "GAP\n" + dir_ + "\nTest Board\nThe Sysop\n0\n" + settings);
}

// Binary mode keeps line ends as given, so callers choose between LF and CR LF. The name is joined
// to dir_, and may therefore lead into a subdirectory.
void Session::write_file(const std::string& name, const std::string& text) {
  std::ofstream(dir_ + name, std::ios::binary) << text;
}

std::string Session::read_file(const std::string& name) const {
  std::string bytes;
  read_whole_file(dir_ + name, bytes);
  return bytes;
}

bool Session::file_exists(const std::string& name) const {
  struct stat st;
  return stat((dir_ + name).c_str(), &st) == 0;
}

void Session::write_players(const std::vector<user_base>& players) {
  ASSERT_TRUE(write_records(dir_ + "userbase.dat", players.data(), players.size()));
}

std::vector<user_base> Session::players() const {
  std::vector<user_base> out;
  read_records(dir_ + "userbase.dat", out);
  return out;
}

user_base Session::make_player(const std::string& name, const std::string& alias, int index) {
  return sample_player(name, alias, index);
}

void Session::write_stats(const date_stats& ds) {
  ASSERT_TRUE(write_records(dir_ + "dstats.dat", &ds, 1));
}

date_stats Session::stats() const {
  std::vector<date_stats> out;
  read_records(dir_ + "dstats.dat", out);
  // With no record read, the result is a zeroed record rather than a failure.
  return out.empty() ? zero_record<date_stats>() : out[0];
}

// Every text and number follows from k, so a test can tell which record was shown: k = 3 gives
// "item_01 place 3", "item 3", an amt_item of 13.5 and an item_amount of 3.
gameitem Session::make_story_record(int k, const std::string& set) {
  gameitem r = zero_record<gameitem>();
  const std::string n = std::to_string(k);
  copy_field(r.placename, set + " place " + n);
  copy_field(r.placedes, "Inside place " + n + " it costs $");
  copy_field(r.item_their, "item " + n);
  r.amt_item = 10.5f + static_cast<float>(k);
  r.item_amount = static_cast<int16_t>(k);
  copy_field(r.helpname, "person " + n);
  copy_field(r.helpdes, "The story of person " + n);
  copy_field(r.helpawnser, "Thanks from person " + n);
  return r;
}

void Session::write_story_set(const std::string& name, int count) {
  // The set is the name up to its first dot, "item_02" for "item_02.dat"; without a dot it is the
  // whole name.
  std::string set = name.substr(0, name.find('.'));
  std::vector<gameitem> records;
  for (int k = 0; k < count; ++k) records.push_back(make_story_record(k, set));
  ASSERT_TRUE(write_records(dir_ + name, records.data(), records.size()));
}

void Session::write_level_file(int level, int count) {
  const std::vector<monster> ms = sample_monsters(level, count, "monster");
  ASSERT_TRUE(write_records(dir_ + level_file_name(level), ms.data(), ms.size()));
}

// The clock is assigned in place, so pointers to it stay valid. start_new_visit puts the default
// time back, so the date must be set after it.
void Session::set_date(int year, int month, int day, int hour, int minute) {
  clock = FakeClock(time_of(year, month, day, hour, minute));
}

// Each character gets its own due time: from 0 with a gap of 10, "ab" puts a at 0 and b at 10, and
// the next key comes at 20.
void Session::keys(const std::string& text, int64_t gap_ms) {
  for (char c : text) {
    caller.push(std::string(1, c), next_key_ms_);
    next_key_ms_ += gap_ms;
  }
}

void Session::register_as(const std::string& alias, char gender) {
  press_key();  // "not on the user list" waits for a key first
  keys("y");    // do you want to play
  type_line(alias);
  keys("y");  // is this what you want
  keys(std::string(1, gender));
}

// The result becomes part of a test name, where GoogleTest takes only letters, digits and
// underscores.
std::string store_name(const ::testing::TestParamInfo<Store>& info) {
  return info.param == Store::kExpandedMemory ? "ExpandedMemory" : "Arrays";
}

size_t occurrences(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  // Searching resumes one character after the last match, so "aa" is found three times in "aaaa".
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1))
    ++n;
  return n;
}

std::string Session::copy_of_game_directory(const std::string& sub) {
  const std::string dir = dir_ + sub + "/";
  std::filesystem::create_directory(dir);
  for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir_)) {
    const std::string name = e.path().filename().string();
    // Taking only regular files keeps the new subdirectory, itself an entry of dir_, out of the
    // copy.
    if (e.is_regular_file()) write_file(sub + "/" + name, read_file(name));
  }
  // Written over the copied zorv.cfg, which still names the first directory. Only max_users is
  // taken from conf; other changes a test made there do not reach the copy.
  config c = make_config(dir);
  c.max_users = conf.max_users;
  EXPECT_TRUE(write_records(dir + "zorv.cfg", &c, 1));
  return dir;
}

void Session::sysop_key(int code) {
  local.push_key(code, next_key_ms_);
  next_key_ms_ += 10;
}

bool Session::ansi_probe_over() const {
  const size_t at = caller.sent.find(kAnsiProbe);
  // Text that ends exactly with the probe means the door is still waiting; at least one byte must
  // follow.
  if (at == std::string::npos || caller.sent.size() <= at + std::strlen(kAnsiProbe)) return false;
  // A character-set probe after it ends with a cursor request of its own, and the door
  // sends nothing more until that probe is over.
  const size_t last_request = caller.sent.rfind("\x1b[6n");
  // When the last request is the probe itself, the check above was enough. Otherwise something
  // must follow the later request, which is four bytes long: one starting at 100 needs more than
  // 104 bytes sent.
  return last_request == at || caller.sent.size() > last_request + 4;
}

void Session::hold_keys_until_ansi_is_detected() {
  caller.held.insert(caller.held.end(), caller.incoming.begin(), caller.incoming.end());
  caller.incoming.clear();
  std::deque<console::HeadlessBackend::Key> sysop = std::move(local.keys);
  // A moved-from deque may still hold elements, so it is emptied explicitly.
  local.keys.clear();
  caller.hold_until([this] { return ansi_probe_over(); },
                    [this, sysop](int64_t now) {
                      keys_started_ms_ = now;
                      // Sysop keys were queued relative to the start of the script, so the start
                      // time is added: a key due at 50 with detection over at 1200 comes at 1250.
                      for (const auto& k : sysop) local.push_key(k.code, k.at_ms + now);
                    });
}

// With probe_columns_ at 2, the two character-set answers report columns 1 and 3, and their
// difference is the width the door measures.
int Session::play(std::vector<std::string> args) {
  // A local visit sends no probe: its keys start at once.
  const bool local_visit = std::find(args.begin(), args.end(), "LOCAL") != args.end();
  // This must come before the answers are pushed: it empties caller.incoming, so an answer queued
  // earlier would be held back along with the keys.
  if (!local_visit) hold_keys_until_ansi_is_detected();
  // The reply comes while the probe waits, after the door has emptied the input.
  if (answer_ansi_) {
    caller.push("\x1b[24;80R", 100);
    // ANSI detection is over a second after its answer; the character-set probe that
    // follows waits for its two answers.
    if (probe_columns_ > 0)
      caller.push("\x1b[5;1R\x1b[5;" + std::to_string(1 + probe_columns_) + "R", 1500);
  }
  CommandLine line(args);
  return zorv_main(line.argc(), line.argv());
}

namespace {

// Writes through write_file, so dir_ must be set before the call. Screens with both an .ans and an
// .asc file carry the same words, so a test can look for them in either mode.
void write_screens(Session& s) {
  struct Screen {
    const char* name;
    const char* text;
  };
  static const Screen kScreens[] = {
      {"ZORVOPEN.ANS", "\x1b[1;33mZORV opening\x1b[0m\r\n"},
      {"zorv1.ans", "\x1b[1;32mZORV one\x1b[0m\r\n"},
      {"zorv2.ans", "\x1b[1;36mZORV two\x1b[0m\r\n"},
      {"zorv3.ans", "\x1b[1;35mZORV three\x1b[0m\r\n"},
      {"ZORVOPEN.asc", "ZORV opening\r\n"},
      {"zrvintro.ans", "\x1b[0;32m(I)nstructions (L)ist (P)lay (R)ead (S)end (V)iew\r\n"},
      {"zrvintro.asc", "(I)nstructions (L)ist (P)lay (R)ead (S)end (V)iew\r\n"},
      {"zorvmen1.ans", "\x1b[0;32mThe village square\r\n"},
      {"zorvmen1.asc", "The village square\r\n"},
      {"zorvint.txt", "How to play Zorv.\r\n"},
      {"zorvbar.ans", "\x1b[0;33mThe pub\r\n"},
      {"zorvbar.asc", "The pub\r\n"},
  };
  for (const Screen& screen : kScreens) s.write_file(screen.name, screen.text);
}

}  // namespace
