// The screen of a Linux virtual console, kept when a tool starts and put back when it ends.
//
// In a terminal emulator the shell's screen is kept by the terminal itself: the tools ask
// for its alternate screen. The Linux console (TERM=linux) has no alternate screen, so
// there the shell's screen is read from the console's screen device /dev/vcsaN before the
// first drawing and written back on leaving, as full-screen programs on the console do.
//
// /dev/vcsaN holds a header of four bytes (rows, columns, cursor column, cursor row; the
// cursor 0-based) and then one (character, attribute) byte pair per cell, row by row.
// Writing the header at offset 0 also moves the cursor, so one write of what was read puts
// back both the screen and the cursor.
//
// The device is often readable by root alone (root:tty 0620 or 0600). Where it cannot be
// opened for reading and writing, nothing is kept: the screen ends as it would without,
// and the caller may say so once the terminal is back.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace console {

// The number N of the Linux virtual console open on `fd`: its name is /dev/ttyN or
// /dev/vc/N (N from 1) and the console's own ioctls answer on it. 0 when it is none.
int virtual_console_number(int fd);

// The N of a virtual console's terminal name, /dev/ttyN or /dev/vc/N with N from 1 to 63
// written without leading zeros; 0 for every other name.
int console_number_in_name(const std::string& tty_name);

// The screen device of virtual console `console`: /dev/vcsaN.
std::string vcsa_device(int console);

class VtScreenSave {
 public:
  // Reads the screen and cursor from `vcsa_path` (/dev/vcsaN, or a file laid out like
  // it) and keeps it open for the writing back. Null with `err` set when it cannot be
  // opened for reading and writing or holds less than its header promises.
  static std::unique_ptr<VtScreenSave> read(const std::string& vcsa_path, std::string& err);

  // The same for the terminal on `tty_fd`, from the device `device` names for its console
  // number: null with `err` empty when the terminal is no virtual console (there is
  // nothing to keep), null with `err` set when its screen cannot be read.
  static std::unique_ptr<VtScreenSave> take(
      int tty_fd, std::string& err, const std::function<std::string(int)>& device = vcsa_device);

  ~VtScreenSave();
  VtScreenSave(const VtScreenSave&) = delete;
  VtScreenSave& operator=(const VtScreenSave&) = delete;

  // Writes the screen and cursor back exactly as they were read. False with `err` set
  // when the write fails, or when the console has changed its size meanwhile: the old
  // screen would not fit and is not written at all.
  bool put_back(std::string& err) const;

  // From the header as read.
  int rows() const { return static_cast<unsigned char>(bytes_[0]); }
  int cols() const { return static_cast<unsigned char>(bytes_[1]); }
  int cursor_col() const { return static_cast<unsigned char>(bytes_[2]); }
  int cursor_row() const { return static_cast<unsigned char>(bytes_[3]); }
  // Everything read: the header, then the cells.
  const std::string& bytes() const { return bytes_; }

  static constexpr size_t kHeaderSize = 4;

 private:
  VtScreenSave(int fd, std::string path, std::string bytes)
      : fd_(fd), path_(std::move(path)), bytes_(std::move(bytes)) {}

  int fd_;
  std::string path_;
  std::string bytes_;
};

}  // namespace console
