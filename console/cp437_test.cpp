/*
 * Checks the table between code page 437 and Unicode in both directions, then the UTF-8 encoder
 * that turns code points into bytes. Sample glyphs pin the table to known values, while loops over
 * 1 to 255 show that no two characters share a glyph and that each one survives the round trip.
 */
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
      {0x00, U' '}, {0x01, U'☺'}, {0x02, U'☻'}, {0x07, U'•'}, {0x0D, U'♪'},      {0x10, U'►'},
      {0x1B, U'←'}, {0x1F, U'▼'}, {0x20, U' '}, {'A', U'A'},  {'~', U'~'},       {0x7F, U'⌂'},
      {0x80, U'Ç'}, {0x8E, U'Ä'}, {0x9E, U'₧'}, {0xA8, U'¿'}, {0xB0, U'░'},      {0xB3, U'│'},
      {0xC4, U'─'}, {0xC9, U'╔'}, {0xCD, U'═'}, {0xDB, U'█'}, {0xDF, U'▀'},      {0xE0, U'α'},
      {0xE1, U'ß'}, {0xEC, U'∞'}, {0xFB, U'√'}, {0xFE, U'■'}, {0xFF, U'\u00A0'},
  };
  for (const auto& k : cases) EXPECT_EQ(cp437_to_unicode(k.c), k.u) << "cp437 " << int(k.c);
}

// NUL is left out because it shows as a blank, the same glyph as 0x20.
TEST(Cp437Test, EveryCharacterButNulHasItsOwnGlyph) {
  std::set<char32_t> seen;
  for (int c = 1; c < 256; ++c) {
    EXPECT_TRUE(seen.insert(cp437_to_unicode(static_cast<uint8_t>(c))).second) << c;
  }
}

// Starts at 1 because NUL's blank maps back to 0x20, not to 0.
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

// The cases include the last code points that fit one and two bytes, 0x7F and 0x7FF, and one that
// needs four.
TEST(Utf8Test, EachCodePointTakesTheBytesOfItsRange) {
  const struct {
    char32_t u;
    const char* bytes;
  } cases[] = {
      {U'A', "A"},
      {0x7F, "\x7F"},
      {0xA0, "\xC2\xA0"},
      {0x7FF, "\xDF\xBF"},
      {0x2591, "\xE2\x96\x91"},  // a light shade, CP437's 0xB0
      {0xFFFD, "\xEF\xBF\xBD"},
      {0x1F600, "\xF0\x9F\x98\x80"},
  };
  for (const auto& c : cases) {
    // Starting from a non-empty string shows that the bytes are appended and do not replace what
    // was there.
    std::string out = "x";
    console::append_utf8(out, c.u);
    EXPECT_EQ(out, std::string("x") + c.bytes) << std::hex << static_cast<uint32_t>(c.u);
  }
}
