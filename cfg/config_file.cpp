#include "cfg/config_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cfg/install_defaults.h"
#include "cfg/state.h"
#include "cfg/unsaved_changes.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace cfg {

namespace {

constexpr const char* kConfigName = "zorv.cfg";

// Why `path` could not be read: `error` is the errno the read left.
std::string cannot_read(const std::string& path, int error) {
  return "cannot read " + path + ": " + std::strerror(error);
}

// Takes the record at the start of `bytes` (read from `path`) into state.conf, the bytes
// after it into state.conf_tail; false, with state untouched, when they are too few.
bool take_config(const std::string& path, const std::string& bytes, std::string& err) {
  if (bytes.size() < config::kSize) {
    err = path + " holds " + std::to_string(bytes.size()) + " bytes, less than the " +
          std::to_string(config::kSize) + " of a configuration; it is left as it is";
    return false;
  }
  decode(reinterpret_cast<const uint8_t*>(bytes.data()), state.conf);
  state.conf_tail = bytes.substr(config::kSize);
  note_config_saved();
  return true;
}

// A new configuration: the installation's for this directory.
bool start_new(std::string&) {
  state.conf = installation_defaults(current_game_dir());
  return true;
}

}  // namespace

std::string config_path() { return find_install_file("", kConfigName); }

bool read_dat(std::string& err) {
  const std::string path = config_path();
  std::string bytes;
  if (read_file(path, bytes) != FileRead::kRead) {
    err = cannot_read(path, errno);
    return false;
  }
  return take_config(path, bytes, err);
}

bool open_config(std::string& err) {
  // Every save replaces the file by a new one made beside it: the directory must take it.
  // One that does not is still shown, with saving off.
  if (access(".", W_OK) != 0)
    state.saving_off =
        std::string("this directory cannot be written (") + std::strerror(errno) + ")";
  const std::string path = config_path();
  // A zorv.cfg the sysop made read-only is his to change, not ours: refused now, before
  // any edit, rather than replaced by a copy of our own at the save.
  if (const int refused = rewrite_refusal(path); refused != 0) {
    err = path + " may not be written: " + std::strerror(refused) + "; it is left as it is";
    return false;
  }
  std::string bytes;
  switch (read_file(path, bytes)) {
    case FileRead::kMissing: return start_new(err);
    case FileRead::kFailed: {
      const int error = errno;
      // A name that cannot even be looked up (no search right on the directory, a link
      // loop) counts as no file, like a missing one; a file that is there but cannot be
      // read is refused.
      if (access(path.c_str(), F_OK) != 0) return start_new(err);
      err = cannot_read(path, error);
      return false;
    }
    case FileRead::kRead: break;
  }
  // An empty file is what a run that was cut short before its first save left.
  if (bytes.empty()) return start_new(err);
  return take_config(path, bytes, err);
}

bool write_dat(std::string& err) {
  std::string bytes = encode_records(&state.conf, 1) + state.conf_tail;
  if (!write_file_atomic(config_path(), bytes, &err)) return false;
  note_config_saved();
  return true;
}

}  // namespace cfg
