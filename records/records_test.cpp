/*
 * Pins the records' byte layout on disk and the text helpers around it. The codec tests start from
 * a zeroed record, set chosen fields, encode through bytes_of and look for the values at literal
 * offsets, so a field that moves fails here even when encode and decode still agree with each
 * other. The offsets are sums of the packed widths before a field. A failure means that data files
 * already written would be read differently, so the numbers must not simply be adjusted.
 */
#include "records/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "records/field.h"

namespace {

template <class R>
std::vector<uint8_t> bytes_of(const R& r) {
  // One guard byte past the record shows that encode writes exactly kSize bytes.
  std::vector<uint8_t> out(R::kSize + 1, 0xAB);
  // The 0xAB fill also shows a gap: a byte of the record that encode skipped would keep it.
  encode(r, out.data());
  EXPECT_EQ(out[R::kSize], 0xAB);
  out.pop_back();
  return out;
}

// Joins `n` bytes, at most 4, lowest first: FD FF gives 0xFFFD, the 16-bit form of -3.
uint32_t le(const std::vector<uint8_t>& b, size_t at, int n) {
  uint32_t v = 0;
  for (int i = 0; i < n; ++i) v |= uint32_t(b[at + i]) << (8 * i);
  return v;
}

TEST(UserBaseCodec, FieldsSitAtTheirOffsets) {
  auto u = zero_record<user_base>();
  copy_field(u.name, "Ann Smith");
  copy_field(u.alias, "~!Ann");
  u.experience = 0x01020304;
  u.strength = 6;
  u.level = 12;
  copy_field(u.gender, "~*F");
  u.money = 4000000000u;
  u.hitpt = -3;
  copy_field(u.role, "~=Page");
  u.item[0] = 5;
  u.item[5] = 7;
  u.currency = 12.5f;
  u.citybank = -1.0f;
  u.place_in = 3;
  copy_field(u.item1_[5], "lamp");
  u.cloak = 1;
  u.user_fights = 2;
  auto b = bytes_of(u);
  // Packed offsets: `experience` follows two 25-byte texts at 50, where a struct aligned to 4
  // bytes would have it at 52; `level` comes after it and three 16-bit numbers, 50 + 4 + 6 = 60.
  struct {
    size_t at;
    int n;
    uint32_t want;
  } cases[] = {
      {50, 4, 0x01020304}, {54, 2, 6},  {60, 2, 12}, {72, 4, 4000000000u}, {80, 2, 0xFFFD},
      {96, 2, 5},          {106, 2, 7}, {154, 2, 3}, {396, 2, 1},          {400, 2, 2},
  };
  for (auto& c : cases) EXPECT_EQ(le(b, c.at, c.n), c.want) << "offset " << c.at;
  float f;
  std::memcpy(&f, &b[132], 4);
  EXPECT_EQ(f, 12.5f);
  std::memcpy(&f, &b[136], 4);
  EXPECT_EQ(f, -1.0f);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[25])), "~!Ann");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[64])), "~*F");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[86])), "~=Page");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[156 + 5 * 40])), "lamp");

  // Nothing sets `back` beforehand, so a field that decode skipped would hold garbage and spoil
  // the re-encoded bytes.
  user_base back;
  decode(b.data(), back);
  EXPECT_EQ(std::memcmp(bytes_of(back).data(), b.data(), b.size()), 0);
  EXPECT_EQ(back.currency, 12.5f);
  EXPECT_EQ(back.hitpt, -3);
}

TEST(OtherCodecs, FieldsSitAtTheirOffsets) {
  auto c = zero_record<config>();
  c.max_users = 99;
  c.fights_max = 15;
  c.start_money = 500;
  copy_field(c.zorv_path, "/g/");
  c.max_days_off = 15;
  copy_field(c.armor[14], "plate");
  copy_field(c.weapon[0], "stick");
  c.reserved1[0] = 9;
  c.reserved[159] = 'z';
  auto b = bytes_of(c);
  EXPECT_EQ(le(b, 120, 2), 99u);
  EXPECT_EQ(le(b, 122, 2), 15u);
  EXPECT_EQ(le(b, 124, 4), 500u);
  EXPECT_EQ(b[128], '/');
  EXPECT_EQ(le(b, 188, 2), 15u);
  // armor[14] begins at 190 + 560 = 750, and weapon[0] at 190 + 600 = 790.
  EXPECT_EQ(b[190 + 14 * 40], 'p');
  EXPECT_EQ(b[790], 's');
  EXPECT_EQ(b[1390], 9);
  EXPECT_EQ(b[1654], 'z');

  auto m = zero_record<monster>();
  copy_field(m.pre, "the");
  m.mhitpt = 60, m.mstrenth = 6, m.mdefence = 5;
  auto mb = bytes_of(m);
  EXPECT_EQ(mb[87], 't');
  EXPECT_EQ(le(mb, 92, 2), 60u);
  EXPECT_EQ(le(mb, 96, 2), 5u);

  auto g = zero_record<gameitem>();
  g.amt_item = 250.0f;
  g.item_amount = 3;
  copy_field(g.helpawnser, "thanks");
  auto gb = bytes_of(g);
  float f;
  std::memcpy(&f, &gb[518], 4);
  EXPECT_EQ(f, 250.0f);
  EXPECT_EQ(le(gb, 522, 2), 3u);
  EXPECT_EQ(gb[1005], 't');

  auto d = zero_record<date_stats>();
  d.days_played = 7;
  // The last byte of the log: 6 + 89 x 80 + 79 = 7205.
  d.user_log[89][79] = 'q';
  auto db = bytes_of(d);
  EXPECT_EQ(le(db, 4, 2), 7u);
  EXPECT_EQ(db[7205], 'q');
}

// Every record's last field ends on its last byte: a field dropped from a record (or from
// its codec) moves it, and the sizes themselves are pinned at compile time in codec.cpp.
TEST(Records, TheLastFieldOfEachRecordEndsItsBytes) {
  auto u = zero_record<user_base>();
  u.reserved[73] = 'u';
  EXPECT_EQ(bytes_of(u)[475], 'u');
  auto c = zero_record<config>();
  c.reserved[159] = 'c';
  EXPECT_EQ(bytes_of(c)[1654], 'c');
  auto m = zero_record<monster>();
  // Low byte first: 0x02 goes to 96 and 0x01 to 97.
  m.mdefence = 0x0102;
  EXPECT_EQ(bytes_of(m)[97], 0x01);
  auto g = zero_record<gameitem>();
  g.helpawnser[161] = 'g';
  EXPECT_EQ(bytes_of(g)[1166], 'g');
}

TEST(CopyField, CutsAtWidthMinusOneAndKeepsTheZero) {
  char field[5];
  std::memset(field, 'x', sizeof field);
  EXPECT_TRUE(copy_field(field, "abcd"));
  EXPECT_EQ(field[4], '\0');
  EXPECT_EQ(field_text(field), "abcd");
  EXPECT_FALSE(copy_field(field, "abcdef"));
  EXPECT_EQ(field_text(field), "abcd");
  EXPECT_EQ(field[4], '\0');
  // Clears all five bytes, not just the first, so no rest of the older text reaches a file.
  EXPECT_TRUE(copy_field(field, ""));
  EXPECT_EQ(std::memcmp(field, "\0\0\0\0\0", 5), 0);
}

TEST(FieldText, NeverReadsPastTheField) {
  char full[3] = {'a', 'b', 'c'};  // a damaged record without its zero
  EXPECT_EQ(field_text(full), "abc");
}

}  // namespace

#include "records/game_text.h"

namespace {

TEST(GameText, ColourCodesAndVisibleWidth) {
  EXPECT_EQ(std::size(kColourCodes), 15u);
  ASSERT_NE(find_colour_code('7'), nullptr);
  EXPECT_EQ(find_colour_code('7')->colour, 15);             // white on the screen
  EXPECT_STREQ(find_colour_code('7')->sequence, "[0;37m");  // light grey in files
  EXPECT_EQ(find_colour_code('x'), nullptr);
  // Seven characters less two codes of two leave 3; a lone '~' at the end counts for nothing
  // either.
  EXPECT_EQ(visible_width("~!Bob~x"), 3u);  // any character after '~' takes no width
  EXPECT_EQ(visible_width("end~"), 3u);
  static_assert(visible_width("~^Sir Bo") == 6);
  EXPECT_EQ(kBallBufferSize, 4500u);
  EXPECT_STREQ(kPlaceNames[5], "Hollywood");
}

}  // namespace
