#include "game/core/place_names.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

struct PlaceName {
  std::string_view base;  // the screen file's name without extension, in lower case
  std::string_view name;
};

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
};

std::string base_name(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0) base.resize(dot);
  std::transform(base.begin(), base.end(), base.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return base;
}

}  // namespace

std::string place_name(const std::string& path) {
  const std::string base = base_name(path);
  for (const PlaceName& p : kPlaceNames)
    if (p.base == base) return std::string(p.name);
  // The plates of the keys in the book: one for each level.
  if (base.rfind("zrvkey", 0) == 0 && base.size() > 6)
    return "The book's plate of the key of level " + base.substr(6);
  return "Screen " + base;
}
