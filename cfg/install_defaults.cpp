#include "cfg/install_defaults.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "data/tools/data_sources.h"

namespace cfg {

config installation_defaults(const std::string& game_dir) {
  config c = zero_record<config>();
  std::vector<std::string> notes;  // a path that did not fit: the fallback is what we want
  std::string err;
  // The built-in text is checked by the data tests; should it fail, the file starts empty.
  if (!data_sources::parse_config(kInstallConfigText, "zorv_cfg.txt", game_dir, c, notes, err))
    return zero_record<config>();
  return c;
}

std::string current_game_dir() {
  std::vector<char> buf(4096);
  if (getcwd(buf.data(), buf.size()) == nullptr) return "";
  std::string dir = buf.data();
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace cfg
