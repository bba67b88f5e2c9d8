// The loaders of zorvcfg and questry and the screens they draw from what they loaded:
// zorv.cfg, the player editor over userbase.dat, the monster editor over a level file,
// and questry.dat with its record screen.
//
// The first byte chooses the file (and the level); the second how many of the next bytes
// are the sysop's keys, each Left or Right (the previous or next player, monster or
// questry record shown); then the editor is left by its last row. The rest is the file.
//
// Checks beyond "no crash": the cursor stays on the 80 x 25 screen; zorv.cfg is refused
// when shorter than a record and otherwise saved back byte for byte; the player and
// monster editors, left without a change, write back exactly the whole records they read
// (but the monsters' editor labels; files they refuse stay as they were); questry saves a set it
// did not change with its bytes kept, grown only by zero bytes.
#include <cstdint>
#include <string>

#include "cfg/config_file.h"
#include "cfg/monster_editor.h"
#include "cfg/player_editor.h"
#include "cfg/state.h"
#include "console/conio.h"
#include "console/keys.h"
#include "fuzz/fuzz_support.h"
#include "questry/questry.h"
#include "records/field.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace {

WorkDir dir;

// Keys for the editors; a wait after the last one ends the run.
struct ScriptRanOut {};
class Keys : public console::HeadlessBackend {
 public:
  bool key_waiting() override {
    if (keys.empty()) throw ScriptRanOut{};
    return true;
  }
};
Keys keyboard;

constexpr int kMoves[] = {console::key::Left, console::key::Right};

std::string file(const std::string& name) {
  std::string bytes;
  read_whole_file(dir.path() + name, bytes);
  return bytes;
}

void configuration(std::string_view bytes) {
  dir.write("zorv.cfg", bytes);
  std::string err;
  const bool opened = cfg::open_config(err);
  FUZZ_CHECK(opened == (bytes.empty() || bytes.size() >= config::kSize));
  if (!opened) return;
  FUZZ_CHECK(cfg::write_dat(err));
  if (!bytes.empty()) FUZZ_CHECK(file("zorv.cfg") == bytes);
}

void players(std::string_view bytes, std::string_view moves) {
  dir.write("userbase.dat", bytes);
  const size_t whole = bytes.size() / user_base::kSize;
  keyboard.keys.clear();
  for (char m : moves) keyboard.push_key(kMoves[static_cast<unsigned char>(m) % 2]);
  keyboard.push_key(console::key::Up);  // the last row: Quit & save
  keyboard.push_key(13);
  try {
    cfg::user_cfg();
  } catch (const ScriptRanOut&) {
  }
  if (whole == 0 || whole > static_cast<size_t>(cfg::kMaxPlayers))
    FUZZ_CHECK(file("userbase.dat") == bytes);
  else
    FUZZ_CHECK(file("userbase.dat") == bytes.substr(0, whole * user_base::kSize));
}

void monsters(unsigned level, std::string_view bytes, std::string_view moves) {
  cfg::state.level_ = static_cast<int>(level);
  const std::string name = level_file_name(static_cast<int>(level));
  dir.write(name, bytes);
  const size_t whole = bytes.size() / monster::kSize;
  keyboard.keys.clear();
  for (char m : moves) keyboard.push_key(kMoves[static_cast<unsigned char>(m) % 2]);
  keyboard.push_key(console::key::Up);  // the last row: Quit and save
  keyboard.push_key(13);
  keyboard.push_key(13);  // a notice's key
  try {
    cfg::mon_cfg();
  } catch (const ScriptRanOut&) {
  }
  if (whole > static_cast<size_t>(cfg::kMonsters)) {
    FUZZ_CHECK(file(name) == bytes);
  } else if (whole > 0) {
    // The editor labels every monster it shows ("monster 3"): the short name is its own.
    const std::string saved = file(name);
    FUZZ_CHECK(saved.size() == whole * monster::kSize);
    constexpr size_t kLabel = sizeof(monster::mname);
    for (size_t at = 0; at < saved.size(); at += monster::kSize)
      FUZZ_CHECK(saved.substr(at + kLabel, monster::kSize - kLabel) ==
                 bytes.substr(at + kLabel, monster::kSize - kLabel));
  }
  dir.remove(name);
}

void story_set(std::string_view bytes, std::string_view moves) {
  dir.write(kQuestryFile, bytes);
  const Outcome loaded = load_questry();
  constexpr size_t kLargest = QuestryState::kSlots * gameitem::kSize;
  FUZZ_CHECK((loaded.code == 0) == (bytes.size() <= kLargest));
  if (loaded.code != 0) {
    FUZZ_CHECK(file(kQuestryFile) == bytes);
    return;
  }
  FUZZ_CHECK(q.game_cnt >= 1 && q.game_cnt <= QuestryState::kSlots);
  keyboard.keys.clear();
  for (size_t i = 0; i < moves.size() && i < 4; ++i) {
    keyboard.push_key(' ');
    try {
      print_dat(static_cast<unsigned char>(moves[i]) % q.game_cnt);
    } catch (const ScriptRanOut&) {
    }
    FUZZ_CHECK(cursor_on_screen());
  }
  std::string err;
  FUZZ_CHECK(write_dat(err));
  const std::string saved = file(kQuestryFile);
  FUZZ_CHECK(saved.size() >= bytes.size() && saved.substr(0, bytes.size()) == bytes);
  FUZZ_CHECK(saved.find_first_not_of('\0', bytes.size()) == std::string::npos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in = input_of(data, size);
  const unsigned choice = take_byte(in);
  const size_t move_count = std::min<size_t>(take_byte(in) % 16, in.size());
  const std::string_view moves = in.substr(0, move_count);
  in.remove_prefix(move_count);

  UIReset();
  conio::reset();
  keyboard = Keys{};
  ui.backend = &keyboard;
  cfg::reset_state();
  copy_field(cfg::state.conf.zorv_path, dir.path());
  InDir here(dir);
  try {
    switch (choice % 4) {
      case 0: configuration(in); break;
      case 1: players(in, moves); break;
      case 2: monsters(1 + (choice >> 2) % 12, in, moves); break;
      default: story_set(in, moves); break;
    }
  } catch (const ProgramEnded&) {
    FUZZ_CHECK(false);  // nothing here may end zorvcfg: its writes go to a private directory
  }
  FUZZ_CHECK(cursor_on_screen());
  return 0;
}
