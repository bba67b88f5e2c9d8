/*
 * Reads and checks zorv.cfg before decoding it into g.conf, ending the program if it is missing or
 * too short.
 */
#include "game/core/config_load.h"

#include <string>

#include "door/door.h"
#include "game/core/fail.h"
#include "game/core/state.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace {
[[noreturn]] void give_up(const char* message) { fatal_local(message, 10000); }
}  // namespace

void cfg_open() {
  std::string bytes;
  if (!read_whole_file(find_install_file("", "zorv.cfg"), bytes))
    give_up("There is no configuration file. Run Zorvcfg.exe");
  // decode is given a pointer and no length, so the size must be checked first.
  if (bytes.size() < config::kSize)
    give_up("The configuration file zorv.cfg is too short to be one. Run Zorvcfg.exe");
  decode(reinterpret_cast<const uint8_t*>(bytes.data()), g.conf);
}
