/*
 * Turns the path of a screen file into a line of words. place_name reduces the path to a bare
 * lower-case name with base_name, looks that up in a fixed table and, when no entry matches,
 * builds a line from the bare name itself.
 */
#include "game/core/place_names.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// The views point at string literals, which live as long as the program, so the table owns no
// text.
struct PlaceName {
  std::string_view base;  // the screen file's name without extension, in lower case
  std::string_view name;
};

// A base written with a capital or an extension would never match, since base_name has removed
// both from the path. Several bases may share one name, but of two entries with the same base only
// the first is found.
constexpr PlaceName kPlaceNames[] = {
    {"zorvopen", "Zorv, a game of knights and quests"},
    {"zorv1", "Zorv, a game of knights and quests"},
    {"zorv2", "Zorv, a game of knights and quests"},
    {"zorv3", "Zorv, a game of knights and quests"},
    {"zrvintro", "The gate of the realm"},
    {"zorvmen1", "The village square"},
    {"hillsmen", "The hills"},
    {"zorvbar", "The pub, the Crooked Tankard"},
    {"zorvmen2", "The castle, the Great Hall"},
    {"zorvmenc", "The castle, the Great Hall, where knights are welcome"},
    {"timemod1", "The time module, bound for New York"},
    {"timemod2", "The time module, bound for home"},
    {"skyline", "The New York skyline"},
    {"airport1", "The New York airport"},
    {"airport2", "The Detroit airport"},
    {"airport3", "The Chicago airport"},
    {"airport4", "The Nashville airport"},
    {"airport5", "The Hollywood airport"},
    // The plates of the book, one key for each level: the line says what the plate shows.
    {"zrvkey1",
     "The Book of Keys, plate 1: the acorn key. A bronze key whose bow is an acorn in its cup."},
    {"zrvkey2",
     "The Book of Keys, plate 2: the fish key. A key whose bow is a fish leaping from the waves."},
    {"zrvkey3",
     "The Book of Keys, plate 3: the crescent key. A silver key crowned with a crescent moon, horns up."},
    {"zrvkey4",
     "The Book of Keys, plate 4: the owl key. An iron key with the head of an owl, eyes wide."},
    {"zrvkey5",
     "The Book of Keys, plate 5: the star key. A golden key whose bow is a star of five points."},
    {"zrvkey6",
     "The Book of Keys, plate 6: the serpent key. A black key whose shaft is a serpent, coiled."},
    {"zrvkey7",
     "The Book of Keys, plate 7: the crown key. A key topped by a little crown of three points."},
    {"zrvkey8",
     "The Book of Keys, plate 8: the flame key. A key of red copper; its bow is a flame of three tongues."},
    {"zrvkey9",
     "The Book of Keys, plate 9: the snowflake key. A silver key whose bow is a snowflake of six arms."},
    {"zrvkey10",
     "The Book of Keys, plate 10: the rose key. A key whose bow is a rose; thorns grow on its shaft."},
    {"zrvkey11",
     "The Book of Keys, plate 11: the skull key. A key whose bow is a grinning skull over two bones."},
    {"zrvkey12",
     "The Book of Keys, plate 12: the dragon key. A key whose bow is a dragon's head with ruby eyes."},
};

std::string base_name(const std::string& path) {
  // Either kind of slash ends the directory part. It is cut off before the dot is looked for, so a
  // dot in a directory name does no harm: "dir.d/plain" gives "plain".
  const size_t slash = path.find_last_of("/\\");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  // Only the last extension goes: "a.b.ans" gives "a.b". A dot in first place is kept, as cutting
  // there would leave an empty name.
  if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
  // plain char above 127 can be.
  std::transform(base.begin(), base.end(), base.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return base;
}

}  // namespace

std::string place_name(const std::string& path) {
  const std::string base = base_name(path);
  // The whole base must be equal, so "zrvkey11" is not taken for "zrvkey1".
  for (const PlaceName& p : kPlaceNames)
    if (p.base == base) return std::string(p.name);
  return "Screen " + base;
}
