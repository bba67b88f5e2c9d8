// The player and story-line tables in expanded memory and in ordinary arrays.
#include "game/core/record_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "ems/driver.h"
#include "ems/emssubr.h"
#include "game/core/players.h"
#include "game/testing/session.h"
#include "records/field.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZORV_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORV_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

using RecordStore = Session;

// What a visit prints on the local console and the error output, and its exit code.
struct Outputs {
  int code;
  std::string local, errors;
};

Outputs play_capturing(Session& s) {
  // With a headless local screen the notes go to standard error, beside the
  // expanded-memory failures.
  testing::internal::CaptureStderr();
  const int code = s.play();
  const std::string err = testing::internal::GetCapturedStderr();
  Outputs out{code, err, err};
  return out;
}

TEST_F(RecordStore, FivePagesHoldTheStoryLineButNotThePlayers) {
  ems_pages(5);
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  keys(" q");
  const Outputs out = play_capturing(*this);
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.local.find("\n ems drivers found using ems\n"), 0u) << out.local;
  EXPECT_NE(out.local.find("\n EMS Error"), std::string::npos) << out.local;
  EXPECT_NE(out.errors.find("\nTerminated: Not enough EMS available\n"), std::string::npos)
      << out.errors;
  EXPECT_EQ(g.ems, 1);
  EXPECT_EQ(g.ems2, 0);
  EXPECT_EQ(players().at(0).date, 7);
  EXPECT_EQ(emm::driver().open_handles(), 0);        // released at the end
  EXPECT_EQ(sent().find("EMS"), std::string::npos);  // nothing of it for the caller
}

TEST_F(RecordStore, WithoutADriverBothTablesAreArrays) {
  ems_pages(0);
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  keys(" q");
  const Outputs out = play_capturing(*this);
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.local.find("\n no ems drivers found"), 0u) << out.local;
  EXPECT_EQ(out.errors.find("Terminated"), std::string::npos) << out.errors;
  EXPECT_EQ(g.ems, 0);
  EXPECT_EQ(g.ems2, 0);
}

TEST_F(RecordStore, AFullDriverHoldsBoth) {
  write_players({make_player("Ann Smith", "~!Bob", 0)});
  keys(" q");
  const Outputs out = play_capturing(*this);
  EXPECT_EQ(out.local.find("\n ems drivers found using ems\nSaving"), 0u) << out.local;
  EXPECT_EQ(g.ems, 1);
  EXPECT_EQ(g.ems2, 1);
  EXPECT_EQ(et1.e_hand, 0);  // closed by the exit handler
  EXPECT_EQ(et2.e_hand, 0);
  EXPECT_EQ(emm::driver().open_handles(), 0);
}

// The elements hold the records' file bytes: 34 players per page, so player 34 is the
// first element of the second page.
TEST_F(RecordStore, ElementsHoldTheFileBytes) {
  g.conf = conf;
  g.ems2 = etinit(et2) == 0;
  ASSERT_EQ(g.ems2, 1);
  EXPECT_EQ(et2.e_ecpf, 34);
  EXPECT_EQ(et2.e_ecnt, 102);
  std::vector<user_base> ps;
  for (int i = 0; i < 40; ++i)
    ps.push_back(make_player("P" + std::to_string(i), "~!P" + std::to_string(i), i));
  const std::string bytes = encode_records(ps.data(), ps.size());
  user_read(bytes);
  EXPECT_EQ(g.user_cnt, 40);
  user_rec(0);  // the last record reached goes back into its element
  for (int i = 0; i < 40; ++i) {
    const uint8_t* p = etmap(et2, i + 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::memcmp(p, bytes.data() + i * user_base::kSize, user_base::kSize), 0) << i;
  }
  EXPECT_EQ(etmap(et2, 35), emm::driver().frame() + 2 * emm::kPageSize);
  etclose(et2);
}

// A reference to a player stays valid only until another player is reached. One kept
// across that is reported at its first use (AddressSanitizer, in the Debug build), rather
// than quietly writing into the other player's record.
TEST_F(RecordStore, AReferenceKeptAcrossAnotherPlayerIsReported) {
  g.conf = conf;
  g.ems2 = etinit(et2) == 0;
  g.user_cnt = 40;
#if ZORV_ADDRESS_SANITIZER
  EXPECT_DEATH(
      {
        user_base& first = user_rec(0);
        user_rec(39).money = 22;
        first.money = 99;  // stale: player 39 is the one shown now
      },
      "heap-use-after-free");
#endif
  user_rec(0).money = 11;
  const user_base copy = user_rec(0);  // two players at once: keep a copy of one
  user_rec(39).money = copy.money + 1;
  EXPECT_EQ(user_rec(0).money, 11u);
  EXPECT_EQ(user_rec(39).money, 12u);
  etclose(et2);
}

#ifndef NDEBUG
// An index outside the table is a fault of the calling code; the Debug build stops there.
TEST_F(RecordStore, APlayerIndexOutsideTheTableStopsTheDebugBuild) {
  for (int pages : {64, 0}) {
    start_new_visit();
    ems_pages(pages);
    g.conf = conf;
    g.ems2 = pages ? etinit(et2) == 0 : 0;
    g.user_cnt = 3;
    user_rec(3);  // the record of a caller being registered
    EXPECT_DEATH(user_rec(-1), "user_rec\\(-1\\): no such player");
    EXPECT_DEATH(user_rec(4), "user_rec\\(4\\): no such player");
    if (g.ems2) etclose(et2);
  }
}
#endif

// A day of maintenance with removals on both sides of the page boundary, the caller on
// the second page, the screens that read every record, and a sleep in the village: the
// same files with the tables in expanded memory and in arrays.
TEST_F(RecordStore, TheSameFilesWithAndWithoutExpandedMemory) {
  std::vector<user_base> ps;
  for (int i = 0; i < 45; ++i) {
    auto u =
        make_player(i == 40 ? "Ann Smith" : "P" + std::to_string(i), "~!P" + std::to_string(i), i);
    u.experience = (i * 7919) % 1000;
    u.bank = static_cast<uint32_t>(i * 1000);
    u.citybank = static_cast<float>(i) * 3.5f;
    u.status = i % 5 == 0 ? 1 : 0;
    u.days_dead = static_cast<int16_t>(i % 5);
    u.days_off = static_cast<int16_t>(i % 3 == 0 ? 16 : i % 10);
    u.date = 6;
    ps.push_back(u);
  }
  date_stats ds = zero_record<date_stats>();
  ds.yesterday_date = 6;
  ds.days_played = 12;
  auto run = [&](int pages) {
    start_new_visit();
    ems_pages(pages);
    write_players(ps);
    write_stats(ds);
    for (const char* f : {"bull.ans", "bull.txt"}) ::unlink((dir_ + f).c_str());
    keys(" l  v p v y  u  q ");
    EXPECT_EQ(play_capturing(*this).code, 0);
    EXPECT_EQ(g.ems2, pages ? 1 : 0);
    std::map<std::string, std::string> files;
    for (const char* f : {"userbase.dat", "dstats.dat", "bull.ans", "bull.txt"})
      files[f] = read_file(f);
    return files;
  };
  const auto with = run(64);
  const auto without = run(0);
  for (const auto& [name, bytes] : with) EXPECT_EQ(bytes, without.at(name)) << name;
  const auto saved = decode_records<user_base>(with.at("userbase.dat"));
  ASSERT_EQ(saved.size(), 30u);  // the 15 with an index divisible by 3 are gone
  EXPECT_EQ(field_text(saved[26].name), "Ann Smith");
  EXPECT_EQ(saved[26].village, 1);
  EXPECT_EQ(saved[26].user_num, 26);
  EXPECT_EQ(saved[29].user_num, 29);
  EXPECT_EQ(field_text(saved[0].name), "P1");
  EXPECT_EQ(saved[0].bank, 1100u);
}

TEST_F(RecordStore, AnEarlyEndReleasesTheTables) {
  keys("  n");  // a new caller who does not want to play
  EXPECT_EQ(play_capturing(*this).code, 1);
  EXPECT_EQ(emm::driver().open_handles(), 0);
  EXPECT_FALSE(file_exists("userbase.dat"));
}

// More players than the expanded-memory table has elements: the loader says so, for the
// sysop only, before anything is loaded or written; the caller is told the game cannot
// be played now.
TEST_F(RecordStore, APlayerFileLargerThanTheTableEndsTheStartUp) {
  std::vector<user_base> ps;
  for (int i = 0; i < 103; ++i) ps.push_back(make_player("P" + std::to_string(i), "~!P", i));
  write_players(ps);
  const std::string before = read_file("userbase.dat");
  keys(" ");
  const Outputs out = play_capturing(*this);
  EXPECT_EQ(out.code, 1);
  EXPECT_NE(out.errors.find("\376 ERROR: " + dir_ +
                            "userbase.dat holds 103 players, more than the 102 the player "
                            "table takes!\a\a\n"),
            std::string::npos)
      << out.errors;
  EXPECT_EQ(out.errors.find("Terminated"), std::string::npos) << out.errors;
  EXPECT_EQ(count_sent("Zorv cannot open its game files right now. Please tell the sysop."), 1u)
      << sent();
  EXPECT_EQ(sent().find("players"), std::string::npos) << sent();
  EXPECT_EQ(read_file("userbase.dat"), before);
  EXPECT_EQ(emm::driver().open_handles(), 0);
}

}  // namespace
