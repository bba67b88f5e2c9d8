// The text sources of the installation data and the records they turn into.
//
// A sysop reads and edits the story sets, the monsters, the configuration and the king's
// ball texts as plain text (the formats are described in data/README.md); build_data turns
// them into the files the game reads. Every reader here refuses input that would not come
// out exactly as written: a text longer than its field, a number outside what the game or
// the configuration program accepts, a record in the wrong role. It never cuts a text to
// make it fit. An error names the file, the line, the record and the field.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/game_text.h"
#include "records/records.h"

namespace data_sources {

// Number of records of a story set: the bulk item, then four records for each of the
// twelve levels (three people and the key to the Golden Gate).
constexpr int kStoryRecords = 49;
// Monster records of one level file.
constexpr int kMonstersPerLevel = 12;
// Armor and weapon numbers.
constexpr int kShopItems = 15;
// Longest armor or weapon name the configuration program lets a sysop type.
constexpr size_t kShopNameMax = 24;
// The king's ball text must stay below the game's buffer (records/game_text.h).
constexpr size_t kBallMax = kBallBufferSize;
// The character printed as the new knight's name in a ball text.
using ::kKnightMark;
// The widest line a caller's 80-column screen shows without wrapping.
constexpr size_t kScreenLine = 79;

// Which role a story-set record plays, from its index alone.
enum class Role { bulk, person, key };
Role role_of(int index);
// The level of a quest record (0 for the bulk item).
int level_of(int index);
// The city whose street holds the place of a record: 1 New York, 2 Detroit, 3 Chicago,
// 4 Nashville, 5 Hollywood.
int city_of(int index);
// The name of a city number 1 to 5.
const char* city_name(int city);

// Reads a story set. On success `out` holds exactly kStoryRecords records.
bool parse_story_set(std::string_view text, const std::string& file, std::vector<gameitem>& out,
                     std::string& err);

// Reads the monsters of level `level` (1 to 12). On success `out` holds kMonstersPerLevel
// records.
bool parse_monsters(std::string_view text, const std::string& file, int level,
                    std::vector<monster>& out, std::string& err);

// Reads the configuration source. `game_dir` is the installed game directory (made to end
// with '/'; empty for "the current directory"): it replaces @GAMEDIR@ in the path settings.
// A path that does not fit its 59 characters falls back to the game's current directory
// (an empty zorv_path, a bare bulletin file name), and a line saying so goes into `notes`.
bool parse_config(std::string_view text, const std::string& file, const std::string& game_dir,
                  config& out, std::vector<std::string>& notes, std::string& err);

// Turns a ball text source into the bytes of kingb_NN.txt: {knight} becomes the
// character 0x8E, line ends become CR LF. Refuses a text without {knight} or of
// kBallMax bytes or more.
bool build_ball_text(std::string_view text, const std::string& file, std::string& out,
                     std::string& err);

// Turns a plain text source (the instructions) into DOS text, refusing lines wider than
// kScreenLine and characters outside printable ASCII.
bool build_dos_text(std::string_view text, const std::string& file, std::string& out,
                    std::string& err);

// Visible width of a game text: colour codes (a '~' and the next character) take none.
using ::visible_width;

}  // namespace data_sources
