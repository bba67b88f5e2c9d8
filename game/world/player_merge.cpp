/*
 * Compares the encoded bytes of the three copies span by span, then works out the four money
 * amounts again as sums, because both sides may have changed them.
 */
#include "game/world/player_merge.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Done in 64 bits, so that a loss goes negative instead of wrapping: file 100, base 500, mine 0
// gives -400, held at 0.
uint32_t plus_change(uint32_t file, uint32_t base, uint32_t mine) {
  const int64_t sum = static_cast<int64_t>(file) + (static_cast<int64_t>(mine) - base);
  if (sum < 0) return 0;
  const int64_t most = std::numeric_limits<uint32_t>::max();
  return static_cast<uint32_t>(sum > most ? most : sum);
}

float plus_change(float file, float base, float mine) {
  const double sum = static_cast<double>(file) + (static_cast<double>(mine) - base);
  return static_cast<float>(sum < 0 ? 0 : sum);
}

}  // namespace

void merge_player(user_base& file, const user_base& base, const user_base& mine) {
  // The decode below overwrites file, and a changed amount then holds this node's value: the sums
  // need the old ones.
  const user_base before = file;
  uint8_t f[user_base::kSize], b[user_base::kSize], m[user_base::kSize];
  encode(file, f);
  encode(base, b);
  encode(mine, m);
  for (const FieldSpan& span : player_field_spans())
    if (std::memcmp(m + span.offset, b + span.offset, span.size) != 0)
      std::memcpy(f + span.offset, m + span.offset, span.size);
  decode(f, file);
  file.money = plus_change(before.money, base.money, mine.money);
  file.bank = plus_change(before.bank, base.bank, mine.bank);
  file.currency = plus_change(before.currency, base.currency, mine.currency);
  file.citybank = plus_change(before.citybank, base.citybank, mine.citybank);
}
