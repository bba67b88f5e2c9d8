#include <gtest/gtest.h>

#include <set>

#include "console/screen.h"

namespace {

using console::cp437_to_unicode;
using console::unicode_to_cp437;

TEST(Cp437Test, KnownGlyphs) {
  const struct {
    uint8_t c;
    char32_t u;
  } cases[] = {
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x07, U'•'}, {0x0D, U'♪'}, {0x10, U'►'},
      {0x1B, U'←'}, {0x1F, U'▼'}, {0x20, U' '}, {'A', U'A'},  {'~', U'~'},  {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x8E, U'Ä'}, {0x9E, U'₧'}, {0xA8, U'¿'}, {0xB0, U'░'}, {0xB3, U'│'},
      {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'}, {0xDF, U'▀'}, {0xE0, U'α'},
      {0xE1, U'ß'}, {0xEC, U'∞'}, {0xFB, U'√'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& k : cases) EXPECT_EQ(cp437_to_unicode(k.c), k.u) << "cp437 " << int(k.c);
}

TEST(Cp437Test, EveryCharacterButNulHasItsOwnGlyph) {
  std::set<char32_t> seen;
  for (int c = 1; c < 256; ++c) {
    EXPECT_TRUE(seen.insert(cp437_to_unicode(static_cast<uint8_t>(c))).second) << c;
  }
}

TEST(Cp437Test, GlyphsMapBackToTheirCharacter) {
  for (int c = 1; c < 256; ++c) {
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<uint8_t>(c))), c) << c;
  }
}

TEST(Cp437Test, ABlankMapsToSpaceAndAnUnknownGlyphToNothing) {
  EXPECT_EQ(unicode_to_cp437(U' '), 0x20);
  EXPECT_EQ(unicode_to_cp437(U'é'), 0x82);
  EXPECT_EQ(unicode_to_cp437(U'€'), -1);
  EXPECT_EQ(unicode_to_cp437(U'\u4E00'), -1);
}

}  // namespace
