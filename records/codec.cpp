// The little-endian byte codecs of the records.
//
// Each record's layout is written down once, as the ordered list of its fields in
// visit(); the same list drives the encoder and the decoder, so the two cannot disagree.
// Every field starts right after the previous one: the records are packed.
#include <cstring>
#include <vector>

#include "records/records.h"

namespace {

// Writes fields one after the other, least significant byte first.
struct Encoder {
  uint8_t* p;
  void put(uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) *p++ = static_cast<uint8_t>(v >> (8 * i));
  }
  void field(const int16_t& v) { put(static_cast<uint16_t>(v), 2); }
  void field(const int32_t& v) { put(static_cast<uint32_t>(v), 4); }
  void field(const uint32_t& v) { put(v, 4); }
  void field(const float& v) {
    uint32_t bits;
    std::memcpy(&bits, &v, 4);
    put(bits, 4);
  }
  template <size_t N>
  void field(const char (&v)[N]) {
    std::memcpy(p, v, N);
    p += N;
  }
  template <size_t N>
  void field(const uint8_t (&v)[N]) {
    std::memcpy(p, v, N);
    p += N;
  }
  template <class T, size_t N>
  void field(const T (&v)[N]) {
    for (const auto& e : v) field(e);
  }
};

// Reads fields in the same order as Encoder writes them.
struct Decoder {
  const uint8_t* p;
  uint32_t get(int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<uint32_t>(*p++) << (8 * i);
    return v;
  }
  void field(int16_t& v) { v = static_cast<int16_t>(static_cast<uint16_t>(get(2))); }
  void field(int32_t& v) { v = static_cast<int32_t>(get(4)); }
  void field(uint32_t& v) { v = get(4); }
  void field(float& v) {
    uint32_t bits = get(4);
    std::memcpy(&v, &bits, 4);
  }
  template <size_t N>
  void field(char (&v)[N]) {
    std::memcpy(v, p, N);
    p += N;
  }
  template <size_t N>
  void field(uint8_t (&v)[N]) {
    std::memcpy(v, p, N);
    p += N;
  }
  template <class T, size_t N>
  void field(T (&v)[N]) {
    for (auto& e : v) field(e);
  }
};

template <class V, class R>
requires std::is_same_v<std::remove_const_t<R>, user_base>
constexpr void visit(V& v, R& r) {
  v.field(r.name), v.field(r.alias), v.field(r.experience), v.field(r.strength);
  v.field(r.defence), v.field(r.user_num), v.field(r.level), v.field(r.status);
  v.field(r.gender), v.field(r.weapon), v.field(r.armor), v.field(r.money), v.field(r.bank);
  v.field(r.hitpt), v.field(r.fights), v.field(r.date), v.field(r.role), v.field(r.item);
  v.field(r.hotel), v.field(r.bench), v.field(r.exchange), v.field(r.days_off);
  v.field(r.book), v.field(r.key_), v.field(r.days_dead), v.field(r.village);
  v.field(r.seen_king), v.field(r.sword), v.field(r.forest), v.field(r.airport);
  v.field(r.currency), v.field(r.citybank), v.field(r.jewel), v.field(r.seen_1);
  v.field(r.seen_2), v.field(r.seen_3), v.field(r.seen_4), v.field(r.seen_5);
  v.field(r.seen_6), v.field(r.place_in), v.field(r.item1_), v.field(r.cloak);
  v.field(r.games_won), v.field(r.user_fights), v.field(r.reserved);
}

template <class V, class R>
requires std::is_same_v<std::remove_const_t<R>, config>
constexpr void visit(V& v, R& r) {
  v.field(r.bull_path_ans), v.field(r.bull_path_txt), v.field(r.max_users);
  v.field(r.fights_max), v.field(r.start_money), v.field(r.zorv_path);
  v.field(r.max_days_off), v.field(r.armor), v.field(r.weapon), v.field(r.reserved1);
  v.field(r.reserved);
}

template <class V, class R>
requires std::is_same_v<std::remove_const_t<R>, monster>
constexpr void visit(V& v, R& r) {
  v.field(r.mname), v.field(r.mdes), v.field(r.mweapon), v.field(r.pre);
  v.field(r.mhitpt), v.field(r.mstrenth), v.field(r.mdefence);
}

template <class V, class R>
requires std::is_same_v<std::remove_const_t<R>, gameitem>
constexpr void visit(V& v, R& r) {
  v.field(r.placename), v.field(r.placedes), v.field(r.item_their), v.field(r.amt_item);
  v.field(r.item_amount), v.field(r.helpname), v.field(r.helpdes), v.field(r.helpawnser);
}

template <class V, class R>
requires std::is_same_v<std::remove_const_t<R>, date_stats>
constexpr void visit(V& v, R& r) {
  v.field(r.yesterday_date), v.field(r.users_on_today), v.field(r.days_played);
  v.field(r.user_log);
}

// Lists where each field of an encoded record lies. An array of numbers or of texts is
// one field per element; a text or a byte block is one field.
struct Spanner {
  std::vector<FieldSpan>* out;
  size_t at = 0;
  void add(size_t n) {
    out->push_back({at, n});
    at += n;
  }
  void field(const int16_t&) { add(2); }
  void field(const int32_t&) { add(4); }
  void field(const uint32_t&) { add(4); }
  void field(const float&) { add(4); }
  template <size_t N>
  void field(const char (&)[N]) {
    add(N);
  }
  template <size_t N>
  void field(const uint8_t (&)[N]) {
    add(N);
  }
  template <class T, size_t N>
  void field(const T (&v)[N]) {
    for (const auto& e : v) field(e);
  }
};

// Adds up the sizes of the fields a codec visits.
struct Sizer {
  size_t n = 0;
  constexpr void field(const int16_t&) { n += 2; }
  constexpr void field(const int32_t&) { n += 4; }
  constexpr void field(const uint32_t&) { n += 4; }
  constexpr void field(const float&) { n += 4; }
  template <size_t N>
  constexpr void field(const char (&)[N]) {
    n += N;
  }
  template <size_t N>
  constexpr void field(const uint8_t (&)[N]) {
    n += N;
  }
  template <class T, size_t N>
  constexpr void field(const T (&v)[N]) {
    for (const auto& e : v) field(e);
  }
};

template <class R>
constexpr size_t visited_size() {
  Sizer s;
  const R r{};
  visit(s, r);
  return s.n;
}

// A field dropped from a record or its codec changes the file format: stop the build.
static_assert(visited_size<user_base>() == user_base::kSize);
static_assert(visited_size<config>() == config::kSize);
static_assert(visited_size<monster>() == monster::kSize);
static_assert(visited_size<gameitem>() == gameitem::kSize);
static_assert(visited_size<date_stats>() == date_stats::kSize);

template <class R>
void encode_record(const R& r, uint8_t* out) {
  Encoder e{out};
  visit(e, r);
}

template <class R>
void decode_record(const uint8_t* in, R& r) {
  Decoder d{in};
  visit(d, r);
}

}  // namespace

const std::vector<FieldSpan>& player_field_spans() {
  static const std::vector<FieldSpan> spans = [] {
    std::vector<FieldSpan> out;
    Spanner s{&out};
    const user_base r{};
    visit(s, r);
    return out;
  }();
  return spans;
}

void encode(const user_base& r, uint8_t* out) { encode_record(r, out); }
void decode(const uint8_t* in, user_base& r) { decode_record(in, r); }
void encode(const config& r, uint8_t* out) { encode_record(r, out); }
void decode(const uint8_t* in, config& r) { decode_record(in, r); }
void encode(const monster& r, uint8_t* out) { encode_record(r, out); }
void decode(const uint8_t* in, monster& r) { decode_record(in, r); }
void encode(const gameitem& r, uint8_t* out) { encode_record(r, out); }
void decode(const uint8_t* in, gameitem& r) { decode_record(in, r); }
void encode(const date_stats& r, uint8_t* out) { encode_record(r, out); }
void decode(const uint8_t* in, date_stats& r) { decode_record(in, r); }
