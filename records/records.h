// The fixed-layout records that zorv, zorvcfg and questry share through their data files.
//
// Every record is a plain struct with fixed char arrays for text fields. On disk a record
// is packed, little-endian and exactly kSize bytes long; the structs in memory are never
// written as they stand: encode() and decode() turn one into the other byte by byte, so
// the layout does not depend on the compiler's padding or the machine's byte order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// One player, record i of userbase.dat.
struct user_base {
  static constexpr size_t kSize = 476;
  char name[25];   // the caller's own name from the board; "DELETE" marks removal
  char alias[25];  // the name shown in the game, with colour codes
  int32_t experience;
  int16_t strength;
  int16_t defence;
  int16_t user_num;  // the record's own index in the file
  int16_t level;     // 1 to 12
  int16_t status;    // 0 alive, 1 killed today, 2 killed asleep by a player
  char gender[4];    // "~*M" or "~*F"
  int16_t weapon;    // 1 to 15
  int16_t armor;     // 1 to 15
  uint32_t money;    // gold carried
  uint32_t bank;     // gold in the village bank
  int16_t hitpt;
  int16_t fights;   // monster fights left today
  int16_t date;     // day of the month of the last exit; 0 in a new record
  char role[10];    // title with a colour code, "~=Page" for a new player
  int16_t item[6];  // [0] bulk items held; [1]-[4] level of the item bought for a slot
  int16_t hotel;    // motel room 1-200, 0 when not in a room
  int16_t bench;
  int16_t exchange;  // gold changed today
  int16_t days_off;
  int16_t book;
  int16_t key_;
  int16_t days_dead;
  int16_t village;  // 1 when asleep under a tree in the village
  int16_t seen_king;
  int16_t sword;
  int16_t forest;
  int16_t airport;
  float currency;  // dollars carried
  float citybank;  // dollars in the city bank
  int16_t jewel;
  int16_t seen_1, seen_2, seen_3, seen_4, seen_5, seen_6;
  int16_t place_in;    // 0 village, 1 New York ... 5 Hollywood
  char item1_[6][40];  // names of the items in slots 0-5
  int16_t cloak;
  int16_t games_won;    // knighthoods won
  int16_t user_fights;  // player fights left today
  char reserved[74];
  bool operator==(const user_base&) const = default;
};

// The configuration, zorv.cfg.
struct config {
  static constexpr size_t kSize = 1655;
  char bull_path_ans[60];
  char bull_path_txt[60];
  int16_t max_users;
  int16_t fights_max;
  int32_t start_money;
  char zorv_path[60];  // game directory; empty or ends with a path separator
  int16_t max_days_off;
  char armor[15][40];      // names of armor numbers 1 to 15
  char weapon[15][40];     // names of weapon numbers 1 to 15
  uint8_t reserved1[105];  // kept as read when the record is rewritten
  char reserved[160];
  bool operator==(const config&) const = default;
};

// One monster; a level file holds 12.
struct monster {
  static constexpr size_t kSize = 98;
  char mname[12];  // short name for the editor
  char mdes[40];   // name in a fight
  char mweapon[35];
  char pre[5];  // article: "", "a" or "the"
  int16_t mhitpt;
  int16_t mstrenth;
  int16_t mdefence;
  bool operator==(const monster&) const = default;
};

// One story-line record of a story set (item_NN.dat, questry.dat).
struct gameitem {
  static constexpr size_t kSize = 1167;
  char placename[81];
  char placedes[400];  // ends with "$": the price is printed right after it
  char item_their[37];
  float amt_item;  // price in dollars
  int16_t item_amount;
  char helpname[81];
  char helpdes[400];
  char helpawnser[162];
  bool operator==(const gameitem&) const = default;
};

// The daily statistics, dstats.dat.
struct date_stats {
  static constexpr size_t kSize = 7206;
  static constexpr int kLogRows = 90;
  static constexpr int kLogWidth = 80;
  int16_t yesterday_date;
  int16_t users_on_today;
  int16_t days_played;
  char user_log[kLogRows][kLogWidth];
  bool operator==(const date_stats&) const = default;
};

// The ranked player list's rows are not a file record: they live in game/core/player_list.h
// (list_row), with columns wide enough for any experience and level.

// Where one field of an encoded record lies: `size` bytes from `offset`.
struct FieldSpan {
  size_t offset;
  size_t size;
};
// The fields of an encoded player record, in file order; each element of an array of
// numbers or texts is a field of its own. A merge of two copies of a record works on these.
const std::vector<FieldSpan>& player_field_spans();

// Byte codecs: encode writes exactly R::kSize bytes; decode reads exactly R::kSize bytes.
// The sum of the fields each codec visits is pinned to R::kSize at compile time.
void encode(const user_base& r, uint8_t* out);
void decode(const uint8_t* in, user_base& r);
void encode(const config& r, uint8_t* out);
void decode(const uint8_t* in, config& r);
void encode(const monster& r, uint8_t* out);
void decode(const uint8_t* in, monster& r);
void encode(const gameitem& r, uint8_t* out);
void decode(const uint8_t* in, gameitem& r);
void encode(const date_stats& r, uint8_t* out);
void decode(const uint8_t* in, date_stats& r);

// A record with every byte zero (numbers 0, texts empty).
template <class R>
R zero_record() {
  R r;
  static_assert(std::is_trivially_copyable_v<R>);
  __builtin_memset(&r, 0, sizeof r);
  return r;
}
