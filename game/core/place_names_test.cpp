/*
 * Checks the lookup from path to place name with a table of paths, covering letter case,
 * extensions, directories and screens that have no entry.
 */
#include "game/core/place_names.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PlaceNames, EachScreenIsNamedByItsPlace) {
  // The last row has its only dot in the directory: a search for the extension over the whole path
  // would cut the name down to "dir".
  const struct {
    const char* path;
    const char* name;
  } cases[] = {
      {"zorvmen1.ans", "The village square"},
      {"ZORVMEN1.ASC", "The village square"},  // either screen, any case
      {"/games/zorv/hillsmen.ans", "The hills"},
      {"ZORVOPEN.ANS", "Zorv, a game of knights and quests"},
      {"zorv2.asc", "Zorv, a game of knights and quests"},
      {"zrvintro.ans", "The gate of the realm"},
      {"zorvbar.ans", "The pub, the Crooked Tankard"},
      {"airport3.ans", "The Chicago airport"},
      {"zrvkey11.ans",
       "The Book of Keys, plate 11: the skull key. A key whose bow is a grinning skull over two "
       "bones."},
      {"newart.ans", "Screen newart"},  // no name of its own: from the file's name
      {"dir.d/plain", "Screen plain"},
  };
  for (const auto& c : cases) EXPECT_EQ(place_name(c.path), c.name) << c.path;
}

}  // namespace
