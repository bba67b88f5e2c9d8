#include "cfg/config_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cfg/state.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace cfg {

namespace {
constexpr const char* kConfigName = "zorv.cfg";
}

std::string config_path() { return find_install_file("", kConfigName); }

bool read_dat(std::string& err) {
  std::string bytes;
  if (!read_whole_file(config_path(), bytes)) {
    err = "cannot read " + config_path() + ": " + std::strerror(errno);
    return false;
  }
  if (bytes.size() < config::kSize) {
    err = config_path() + " holds " + std::to_string(bytes.size()) + " bytes, less than the " +
          std::to_string(config::kSize) + " of a configuration; it is left as it is";
    return false;
  }
  decode(reinterpret_cast<const uint8_t*>(bytes.data()), state.conf);
  state.conf_tail = bytes.substr(config::kSize);
  return true;
}

bool open_config(std::string& err) {
  // Every save replaces the file by a new one made beside it: the directory must take it.
  if (access(".", W_OK) != 0) {
    err = std::string("zorv.cfg can neither be created nor rewritten here: ") + std::strerror(errno);
    return false;
  }
  const std::string path = config_path();
  if (access(path.c_str(), F_OK) != 0) return true;
  std::string bytes;
  // An empty file is what a run that was cut short before its first save left.
  if (read_whole_file(path, bytes) && bytes.empty()) return true;
  return read_dat(err);
}

bool write_dat(std::string& err) {
  std::string bytes = encode_records(&state.conf, 1) + state.conf_tail;
  return write_file_atomic(config_path(), bytes, &err);
}

}  // namespace cfg
