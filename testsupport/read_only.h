// Files a test makes unwritable, to see how the program takes a write that fails.
#pragma once

#include <string>

// Makes a file or directory unwritable, for root too (the immutable flag), or writable
// again; false when the file system cannot do it.
bool set_read_only(const std::string& path, bool on);
