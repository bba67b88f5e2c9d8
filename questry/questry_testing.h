// The editor on the headless console: a fresh current directory for questry.dat, scripted
// keys, and the screen's cells afterwards. A script that runs out ends the run as a
// keyboard that has gone does, so the screen stays as the last key wait left it.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "console/conio.h"
#include "console/keys.h"
#include "console/screen.h"
#include "console/ui.h"
#include "questry/questry.h"
#include "records/field.h"
#include "records/record_file.h"

class QuestryTest : public testing::Test {
 protected:
  static constexpr int kLeft = console::key::Left, kRight = console::key::Right;
  static constexpr int kUp = console::key::Up, kDown = console::key::Down;
  static constexpr int kEnter = console::key::Enter;

  void SetUp() override {
    char tmpl[] = "/tmp/questry_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_);
    ui.backend = &keyboard_;
    UIInitialize();
    reset_questry();
  }
  void TearDown() override {
    ui.backend = nullptr;
    std::filesystem::current_path(old_cwd_);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Record k of a readable set: its texts name the record.
  static gameitem sample(int k) {
    gameitem r = zero_record<gameitem>();
    const std::string n = std::to_string(k);
    copy_field(r.placename, "Place " + n);
    copy_field(r.placedes, "Inside place " + n + "\nit costs $");
    copy_field(r.item_their, "item " + n);
    r.amt_item = 10.25f + static_cast<float>(k);
    r.item_amount = static_cast<int16_t>(k);
    copy_field(r.helpname, "Person " + n);
    copy_field(r.helpdes, "Story " + n + "\n\n\n\n\n");
    copy_field(r.helpawnser, "Thanks " + n + "\n\n");
    return r;
  }
  static std::vector<gameitem> samples(int count) {
    std::vector<gameitem> records;
    for (int k = 0; k < count; ++k) records.push_back(sample(k));
    return records;
  }
  // `count` records of random bytes: texts with bytes after their zero, any float bits.
  static std::string random_bytes(size_t count, unsigned seed = 7) {
    std::mt19937 gen(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(gen() & 0xFF);
    return bytes;
  }

  void write_questry(const std::vector<gameitem>& records) {
    write_questry_bytes(encode_records(records.data(), records.size()));
  }
  void write_questry_bytes(const std::string& bytes) {
    ASSERT_TRUE(write_file_atomic(dir_ + "/questry.dat", bytes));
  }
  std::string questry_bytes() const {
    std::string bytes;
    read_whole_file(dir_ + "/questry.dat", bytes);
    return bytes;
  }
  std::vector<gameitem> saved() const { return decode_records<gameitem>(questry_bytes()); }

  void keys(std::initializer_list<int> codes) {
    for (int code : codes) keyboard_.push_key(code);
  }
  void repeat(int code, int times) {
    for (int i = 0; i < times; ++i) keyboard_.push_key(code);
  }
  // Typed text followed by Enter.
  void line(const std::string& text) {
    keyboard_.push_text(text);
    keyboard_.push_key(kEnter);
  }

  // Loads questry.dat and runs the main menu until it ends.
  Outcome run() {
    Outcome loaded = load_questry();
    if (loaded.code != 0) return loaded;
    return edit_questry();
  }
  // The run's end when its script ran out.
  static void ran_out(const Outcome& o) {
    EXPECT_EQ(o.code, 1);
    EXPECT_EQ(o.message, "questry: the keyboard is gone; questry.dat was left as it was");
  }

  std::string row(int r) const { return ui.screen.row_text(r); }
  // Row r from column `col`, trailing spaces cut.
  std::string text_at(int r, int col = 1) const {
    std::string t = row(r).substr(static_cast<size_t>(col - 1));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
  }
  int attr_at(int r, int col) const { return ui.screen.at(r, col).attr; }

  std::string dir_;
  std::filesystem::path old_cwd_;
  console::HeadlessBackend keyboard_;
};
