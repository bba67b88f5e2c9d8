// The record codecs and the game's loaders of every data file, on files of any length.
//
// The first byte chooses the file (the player file, the statistics, a level file, a story
// set, zorv.cfg) and whether the tables are in expanded memory or in arrays; the rest is
// the file, usually not a whole number of records.
//
// Checks beyond "no crash": every record decodes and encodes back to exactly its bytes;
// the loaders take exactly the whole records (a trailing partial record is not a record)
// and hand each back byte for byte, through either store; the statistics take a short
// file's bytes over the defaults and keep the rest; zorv.cfg shorter than a record is
// refused and never half read.
#include <cstdint>
#include <cstring>
#include <string>

#include "ems/driver.h"
#include "fuzz/fuzz_support.h"
#include "game/core/config_load.h"
#include "game/core/players.h"
#include "game/core/record_store.h"
#include "game/core/state.h"
#include "game/daily/statistics.h"
#include "game/hills/monsters.h"
#include "game/hills/story_set.h"
#include "records/install_files.h"
#include "records/record_samples.h"

namespace {

WorkDir dir;
DoorRig rig;

template <class R>
std::string encoded(const R& r) {
  std::string out(R::kSize, '\0');
  encode(r, reinterpret_cast<uint8_t*>(out.data()));
  return out;
}

// Every whole record of the bytes, read as each record type, encodes back to itself.
template <class R>
void codec_round_trip(std::string_view bytes) {
  for (size_t at = 0; at + R::kSize <= bytes.size(); at += R::kSize) {
    R r;
    decode(reinterpret_cast<const uint8_t*>(bytes.data() + at), r);
    FUZZ_CHECK(encoded(r) == bytes.substr(at, R::kSize));
  }
}

void players(std::string_view bytes) {
  user_read(std::string(bytes));
  FUZZ_CHECK(g.user_cnt == static_cast<int>(bytes.size() / user_base::kSize));
  for (int i = 0; i < g.user_cnt; ++i)
    FUZZ_CHECK(encoded(user_rec(i)) == bytes.substr(i * user_base::kSize, user_base::kSize));
}

void statistics(std::string_view bytes) {
  dir.write("dstats.dat", bytes);
  const std::string before = encoded(g.ds);
  read_game_stats();
  std::string expect = before;
  std::memcpy(expect.data(), bytes.data(), std::min(bytes.size(), expect.size()));
  FUZZ_CHECK(encoded(g.ds) == expect);
}

void level_file(unsigned level, std::string_view bytes) {
  g.level_ = static_cast<int>(level);
  dir.write(level_file_name(g.level_), bytes);
  openmon();
  const size_t whole = bytes.size() / monster::kSize;
  FUZZ_CHECK(g.mon_cnt == static_cast<int>(std::min<size_t>(whole, std::size(g.mon))));
  for (int i = 0; i < g.mon_cnt; ++i)
    FUZZ_CHECK(encoded(g.mon[i]) == bytes.substr(i * monster::kSize, monster::kSize));
}

void story_set(std::string_view bytes) {
  dir.write("item_01.dat", bytes);
  g.user.assign(1, zero_record<user_base>());
  g.user_cnt = 1;
  g.cur_user = 0;
  open_game();
  FUZZ_CHECK(g.item_size == static_cast<long>(bytes.size() / gameitem::kSize));
  for (long k = 0; k < g.item_size; ++k)
    FUZZ_CHECK(encoded(game_rec(static_cast<int>(k))) ==
               bytes.substr(k * gameitem::kSize, gameitem::kSize));
}

void configuration(std::string_view bytes) {
  dir.write("zorv.cfg", bytes);
  const config before = g.conf;
  InDir here(dir);
  try {
    cfg_open();
  } catch (const ProgramEnded&) {
    FUZZ_CHECK(bytes.size() < config::kSize && g.conf == before);
    throw;
  }
  FUZZ_CHECK(bytes.size() >= config::kSize);
  FUZZ_CHECK(encoded(g.conf) == bytes.substr(0, config::kSize));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in = input_of(data, size);
  const unsigned choice = take_byte(in);

  codec_round_trip<user_base>(in);
  codec_round_trip<config>(in);
  codec_round_trip<monster>(in);
  codec_round_trip<gameitem>(in);
  codec_round_trip<date_stats>(in);

  reset_program_state();
  rig.reset();
  ems_configure(choice & 0x80 ? 0 : 64);
  g.conf = sample_config(dir.path());
  try {
    open_record_stores();
    switch (choice % 5) {
      case 0: players(in); break;
      case 1: statistics(in); break;
      case 2: level_file(1 + (choice >> 3) % 12, in); break;
      case 3: story_set(in); break;
      default: configuration(in); break;
    }
  } catch (const ProgramEnded&) {
    // A file the game refuses ends the visit with its message: a result, not a finding.
  }
  release_record_stores();
  return 0;
}
