// zorv.cfg in the current directory: one config record, read at start-up and written
// back at the end.
//
// The file is rewritten atomically (a temporary file beside it, flushed and renamed), so
// a crash or a full disk leaves the old configuration or the new one, never a torn one.
// Bytes after the record, if a file has any, are written back as they were.
#pragma once

#include <string>

namespace cfg {

// The name of the configuration file as found in the current directory (any case).
std::string config_path();

// Opens the configuration at start-up: reads it into state.conf when there is one; for a
// missing or empty file state.conf takes the installation's configuration for this
// directory (install_defaults.h), to be created by write_dat. A directory that cannot be
// written is opened to be looked at: state.saving_off says why nothing will be saved.
// False, with `err` saying why, when it cannot be read, or is too short to be a
// configuration; nothing is changed then.
bool open_config(std::string& err);

// Reads the record from zorv.cfg into state.conf; false (state.conf untouched) when the
// file cannot be read or is shorter than a record.
bool read_dat(std::string& err);

// Writes state.conf (and the bytes that followed it) as the new zorv.cfg; false, with
// `err` set and the old file kept, when it cannot be written.
bool write_dat(std::string& err);

}  // namespace cfg
