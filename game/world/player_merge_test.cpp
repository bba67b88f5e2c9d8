/*
 * Runs merge_player over a table of cases. For each case one function changes this node's copy,
 * another the file's and a third the expected record, all starting from the same base. Whole
 * records are compared, so a field the merge should have left alone fails the case too.
 */
#include "game/world/player_merge.h"

#include <gtest/gtest.h>

#include "records/field.h"

namespace {

// The cases count from these amounts. 10.5 and 110.5 are exact in a float, so the dollars can be
// compared for equality.
user_base player() {
  user_base u = zero_record<user_base>();
  copy_field(u.name, "Ann Smith");
  copy_field(u.alias, "~!Ann");
  u.level = 3;
  u.hitpt = 90;
  u.money = 500;
  u.bank = 1000;
  u.currency = 10.5f;
  u.citybank = 200;
  return u;
}

// Each case: what this node did to its copy, what another node did to the file, and the
// record the merge must make.
struct MergeCase {
  const char* what;
  void (*mine)(user_base&);
  void (*file)(user_base&);
  void (*expected)(user_base&);
};

// The sums behind the less plain rows: interest gives 200 - 100 + 20 = 120; gold below nothing
// gives 100 + (0 - 500) = -400, held at 0; gold at the most gives 2000000000 + (4000000000 - 1000)
// = 5999999000, held at 4294967295.
const MergeCase kCases[] = {
    {"a transfer into the bank while the owner spent from it", [](user_base& u) { u.bank -= 300; },
     [](user_base& u) { u.bank += 50; }, [](user_base& u) { u.bank = 1000 - 300 + 50; }},
    {"interest on the city bank while the owner drew dollars",
     [](user_base& u) { u.citybank -= 100, u.currency += 100; },
     [](user_base& u) { u.citybank += 20; },
     [](user_base& u) { u.citybank = 120, u.currency = 110.5f; }},
    {"the owner's own fields win where he changed them",
     [](user_base& u) { u.hitpt = 12, copy_field(u.alias, "~#Annie"); },
     [](user_base& u) { u.hitpt = 90, u.days_off = 4; },
     [](user_base& u) { u.hitpt = 12, copy_field(u.alias, "~#Annie"), u.days_off = 4; }},
    {"a field the owner left alone keeps the file's value", [](user_base&) {},
     [](user_base& u) { u.status = 2, u.money = 0; },
     [](user_base& u) { u.status = 2, u.money = 0; }},
    {"one element of an array is a field of its own", [](user_base& u) { u.item[2] = 5; },
     [](user_base& u) { u.item[0] = 7; }, [](user_base& u) { u.item[2] = 5, u.item[0] = 7; }},
    {"gold never goes below nothing", [](user_base& u) { u.money = 0; },
     [](user_base& u) { u.money = 100; }, [](user_base& u) { u.money = 0; }},
    {"gold stops at the most a field holds", [](user_base& u) { u.bank = 4000000000u; },
     [](user_base& u) { u.bank = 2000000000u; }, [](user_base& u) { u.bank = 4294967295u; }},
};

TEST(PlayerMergeTest, PutsOnlyThisNodesChangesOntoTheFile) {
  for (const MergeCase& c : kCases) {
    const user_base base = player();
    user_base mine = base, file = base, expected = base;
    c.mine(mine);
    c.file(file);
    c.expected(expected);
    // The result lands in file itself, which is why file and mine are separate copies of base.
    merge_player(file, base, mine);
    EXPECT_EQ(file, expected) << c.what;
  }
}

}  // namespace
