// The scripted-session harness: whole visits of zorv run inside the test process.
//
// Each test gets a fresh game directory (the process's current directory for the test)
// with a configuration, a door configuration file, a DOOR.SYS for the caller and small
// screen files. The caller's keys are scripted on a capturing connection, the sysop's
// on a headless local screen, and time runs on a fake clock, so a visit with a
// three-minute idle limit ends in milliseconds. After the visit a test reads the caller's
// bytes, the local screen's cells and the files.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"
#include "console/ui.h"
#include "door/door.h"
#include "door/line/connection.h"
#include "door/testing/capture_connection.h"
#include "door/testing/fake_clock.h"
#include "ems/driver.h"
#include "game/core/state.h"
#include "game/visit/visit.h"
#include "records/record_file.h"
#include "records/text_file.h"
#include "testsupport/temp_dir.h"

// How often `needle` is in `haystack`, overlapping ones counted.
size_t occurrences(const std::string& haystack, const std::string& needle);

class Session : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // Writes zorv.cfg from `conf` (the defaults of make_config, changed by the test).
  void write_config();
  static config make_config(const std::string& dir);
  // DOOR.SYS for a caller of this name; `gr` selects ANSI in the drop file.
  void write_door_sys(const std::string& name, bool gr = true, int minutes = 60);
  // door.cfg for a GAP drop file in the game directory on "Test Board", with `settings`
  // (lines of NAME=VALUE) after the five standard lines.
  void write_door_cfg(const std::string& settings = "");
  void write_file(const std::string& name, const std::string& text);
  std::string read_file(const std::string& name) const;
  bool file_exists(const std::string& name) const;
  void write_players(const std::vector<user_base>& players);
  std::vector<user_base> players() const;
  // A player record as registration would make it.
  static user_base make_player(const std::string& name, const std::string& alias, int index);

  // The statistics file dstats.dat.
  void write_stats(const date_stats& ds);
  date_stats stats() const;
  // A story set `name` (item_01.dat, ...) of `count` records made by make_story_record.
  void write_story_set(const std::string& name, int count);
  // Story-line record k of a test story set: its texts name the record and the set.
  static gameitem make_story_record(int k, const std::string& set = "item_01");
  // Monsters of `level` in level_NN.dat: `count` records named after level and index.
  void write_level_file(int level, int count = 12);

  // The expanded-memory driver has `pages` free pages (0: no driver), for this visit and
  // the next ones of the test. The default is a freshly started driver with 64.
  void ems_pages(int pages) {
    ems_pages_ = pages;
    ems_configure(pages);
  }
  // The visit takes place at this local time (the default is 7 March 2026, 14:30).
  void set_date(int year, int month, int day, int hour = 14, int minute = 30);

  // The caller's terminal answers the ANSI probe (default) or stays silent.
  void caller_answers_ansi(bool answers) { answer_ansi_ = answers; }
  // The caller's terminal also answers the character-set probe after it: its cursor moved
  // `columns` over the probe's character (1 on a UTF-8 terminal, 2 on a CP437 one). By
  // default it does not answer, and the door takes the caller for CP437.
  void caller_answers_probe(int columns) { probe_columns_ = columns; }
  // Queues the caller's keys after what is already queued; `gap_ms` apart. In a visit
  // (play) the script of caller and sysop keys starts once the door's ANSI detection is
  // over (the door has sent something after its probe), so no test depends on how long
  // that takes, and after the character-set probe that may follow it); in a local visit and
  // outside a visit it starts at once.
  void keys(const std::string& text, int64_t gap_ms = 10);
  // Queues a pause with no keys before the next ones.
  void pause_ms(int64_t ms) { next_key_ms_ += ms; }
  // Queues one local (sysop) key at the time the next caller key would come.
  void sysop_key(int code);

  // Named steps, so that a script reads like the visit it plays.
  // One key at a pause: the opening screen, "Press any key", "<More>".
  void press_key() { keys(" "); }
  // Menu choices, one key each: menu("p") enters the village, menu("q") quits.
  void menu(const std::string& choices) { keys(choices); }
  // A line typed at a prompt and ended with Enter.
  void type_line(const std::string& text) { keys(text + "\r"); }
  // A caller not on the player list registers: the key before the question, yes, the
  // alias (accepted at once) and the gender key ('m' or 'f').
  void register_as(const std::string& alias, char gender = 'm');
  // The caller hangs up once his keys are used up.
  void hang_up_after_keys() { caller.hang_up_when_done(); }

  // A copy of the game directory's files at `sub`/ inside it, for visits of its own (the
  // drop file stays where door.cfg says). Its zorv.cfg names the copy as the game directory
  // and has this test's player limit, conf.max_users. Returns the copy's path with a final '/'.
  std::string copy_of_game_directory(const std::string& sub);

  // Starts over for another visit in the same game directory: a fresh caller, the
  // program's state as a new run finds it, the clock back at the default start.
  void start_new_visit();

  // Runs zorv with `args` after the program name (default: the door configuration file);
  // returns the exit code.
  int play(std::vector<std::string> args = {"door.cfg"});

  // The time of the test's clock at which the scripted keys started.
  int64_t keys_started_ms() const { return keys_started_ms_; }

  // Everything the caller received, as text.
  const std::string& sent() const { return caller.sent; }
  // How often `text` is in what the caller received.
  size_t count_sent(const std::string& text) const { return occurrences(sent(), text); }
  std::string screen_row(int row) const { return ui.screen.row_text(row); }

  std::string dir_;
  config conf{};
  console::HeadlessBackend local;
  CaptureConnection caller;
  FakeClock clock{0};

 private:
  bool answer_ansi_ = true;
  int probe_columns_ = 0;
  int ems_pages_ = -1;  // -1: the driver's default
  int64_t next_key_ms_ = 0;
  int64_t keys_started_ms_ = 0;
  bool ansi_probe_over() const;
  void hold_keys_until_ansi_is_detected();
  std::string old_cwd_;
  std::unique_ptr<TempDir> temp_;
};

// Where a whole-visit suite keeps its player and story-line tables.
enum class Store { kExpandedMemory, kArrays };

// A whole-visit suite that runs every test twice: with the tables in expanded memory
// (a driver with 64 free pages) and in arrays (no driver). Declare the suite with
//   class Visit : public BothStores {};
// and run it both ways with ZORV_BOTH_STORES(Visit);
class BothStores : public Session, public ::testing::WithParamInterface<Store> {
 public:
  void SetUp() override {
    Session::SetUp();
    ems_pages(GetParam() == Store::kExpandedMemory ? 64 : 0);
  }
};

// The test-name suffix of a store: ExpandedMemory or Arrays.
std::string store_name(const ::testing::TestParamInfo<Store>& info);

#define ZORV_BOTH_STORES(Suite)           \
  INSTANTIATE_TEST_SUITE_P(Stores, Suite, \
                           ::testing::Values(Store::kExpandedMemory, Store::kArrays), store_name)
