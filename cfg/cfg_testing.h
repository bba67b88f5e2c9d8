// The test harness of zorvcfg: its screens on the headless console with scripted keys,
// in a fresh directory that is the game directory and the current directory at once.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "console/keys.h"
#include "console/screen.h"
#include "records/records.h"

namespace cfg {

// Thrown when the program waits for a key after the script has run out: a test that
// expected the screens to be left fails instead of waiting forever.
struct ScriptRanOut {};

// The headless console with a script of keys; it keeps the screen as it was at every key
// read, so a test can look at each step of a dialogue afterwards.
class ScriptBackend : public console::HeadlessBackend {
 public:
  bool key_waiting() override;
  int read_key() override;
  std::vector<console::Screen> at_key;  // the screen when key i was read
};

// `s` filled with blanks to `width`.
std::string pad(const std::string& s, size_t width);

class CfgTest : public ::testing::Test {
 public:
  // Key codes for the scripts.
  static constexpr int kUp = console::key::Up, kDown = console::key::Down;
  static constexpr int kLeft = console::key::Left, kRight = console::key::Right;
  static constexpr int kPgUp = console::key::PgUp, kPgDn = console::key::PgDn;
  static constexpr int kEnter = 13, kBackspace = 8;
  static constexpr int kToday = 7;

  void SetUp() override;
  void TearDown() override;

  // Queues keys: codes, or the characters of a text.
  void keys(std::initializer_list<int> codes);
  void type(const std::string& text);
  // `count` times the same key.
  void repeat(int code, int count);

  // An editor of `rows` rows whose selection starts on row 1: keys that move it down to
  // `row`, and the ones that leave it with its last row. restart_rows() when the editor
  // opens again.
  void select(int row);
  void quit();
  void restart_rows() { selected_ = 1; }
  int rows_ = 12;

  // Runs `body` with files limited to `bytes` (writes past it fail with EFBIG), so that a
  // failing write can be tested whoever runs the test, root included.
  static void with_file_size_limit(long bytes, const std::function<void()>& body);

  // Runs an editor's save of `file` under every fault and every crash point of its write
  // (records/testing/fault_env.h), each time in a fresh directory: `prepare` writes the
  // files and queues the keys, `edit` runs the editor and returns its exit code. After a
  // failed write the file is the old one, no temporary is left and `told(code)` checks what
  // the sysop was told; after a crash the file is the old one or the new one, whole, and
  // both come. With `saved_again` the keys save a second time after the failure: the failed
  // write is never renamed over the file, and the second save puts the changes in, unless
  // the fault lasts (a full disk, a read-only file or directory) and it fails too.
  void each_fault_of_the_save(const std::string& file, const std::function<void()>& prepare,
                              const std::function<int()>& edit,
                              const std::function<void(int code)>& told, bool saved_again = false);

  // Runs the whole program on the script (zorv.cfg opened first); returns the exit code.
  int run();

  // The files of the directory.
  std::string read_file(const std::string& name) const;
  void write_file(const std::string& name, const std::string& bytes) const;
  bool exists(const std::string& name) const;
  config read_config() const;
  void write_config(const config& c) const;
  // A configuration whose game directory is the test's directory.
  config sample() const;
  void write_players(const std::vector<user_base>& players) const;
  std::vector<user_base> read_players() const;
  void write_monsters(const std::string& name, const std::vector<monster>& ms) const;
  std::vector<monster> read_monsters(const std::string& name) const;
  // `count` monsters of `level` named after level and index.
  static std::vector<monster> monsters(int level, int count);

  // The screen now, and at key i of the script.
  const console::Screen& screen() const;
  const console::Screen& at_key(size_t i) const;
  // Rows `top` to `bottom` read as one line: each row's trailing blanks become one space.
  static std::string one_line(const console::Screen& s, int top, int bottom);
  // The words of rows `top` to `bottom`, one space between each: a message as it reads,
  // wherever it was broken.
  static std::string prose(const console::Screen& s, int top, int bottom);
  // Characters of row `row` from column `left` to `right` (1-based, inclusive).
  static std::string text(const console::Screen& s, int row, int left, int right);
  // True when every cell of the row's columns has `attr`; says which does not otherwise.
  static ::testing::AssertionResult attrs(const console::Screen& s, int row, int left, int right,
                                          int attr);

  std::string dir_;
  ScriptBackend script;
  std::string message;  // what run() would tell on standard error

 private:
  std::string old_cwd_;
  int selected_ = 1;
};

}  // namespace cfg
