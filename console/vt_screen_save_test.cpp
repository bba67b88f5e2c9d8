// The Linux console's screen kept and put back, on regular files laid out as /dev/vcsaN
// (this machine's build has no virtual console to run on), and on terminals that are no
// virtual console: a pty, a pipe, a file.
#include "console/vt_screen_save.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testsupport/temp_dir.h"

namespace {

using console::VtScreenSave;

// What /dev/vcsaN holds for a console of `rows` x `cols` with the cursor at (`x`, `y`):
// the header, then a (character, attribute) pair per cell that differs from its
// neighbours, `seed` making one screen differ from another.
std::string vcsa_image(int rows, int cols, int x, int y, int seed = 0) {
  std::string bytes = {static_cast<char>(rows), static_cast<char>(cols), static_cast<char>(x),
                       static_cast<char>(y)};
  for (int cell = 0; cell < rows * cols; ++cell) {
    bytes += static_cast<char>('!' + (cell + seed) % 94);
    bytes += static_cast<char>((cell * 7 + seed) % 256);
  }
  return bytes;
}

TEST(VtScreenSaveTest, ReadsTheHeaderAndEveryCell) {
  TempDir dir("vcsa");
  const std::string image = vcsa_image(25, 80, 7, 3);
  const std::string path = dir.write("vcsa2", image);
  std::string err;
  const std::unique_ptr<VtScreenSave> saved = VtScreenSave::read(path, err);
  ASSERT_NE(saved, nullptr) << err;
  EXPECT_EQ(saved->rows(), 25);
  EXPECT_EQ(saved->cols(), 80);
  EXPECT_EQ(saved->cursor_col(), 7);
  EXPECT_EQ(saved->cursor_row(), 3);
  EXPECT_EQ(saved->bytes(), image);
  EXPECT_EQ(saved->bytes().size(), 4u + 25 * 80 * 2);
}

TEST(VtScreenSaveTest, PutsTheScreenAndCursorBackByteForByte) {
  TempDir dir("vcsa");
  const std::string shell_screen = vcsa_image(37, 100, 0, 36);
  const std::string path = dir.write("vcsa1", shell_screen);
  std::string err;
  const std::unique_ptr<VtScreenSave> saved = VtScreenSave::read(path, err);
  ASSERT_NE(saved, nullptr) << err;
  // The tool's own screen, cursor elsewhere, is what the console shows when it ends.
  dir.write("vcsa1", vcsa_image(37, 100, 12, 5, 1));
  ASSERT_TRUE(saved->put_back(err)) << err;
  EXPECT_EQ(dir.read("vcsa1"), shell_screen);
}

TEST(VtScreenSaveTest, LeavesAConsoleThatChangedItsSizeAlone) {
  TempDir dir("vcsa");
  const std::string path = dir.write("vcsa1", vcsa_image(25, 80, 0, 24));
  std::string err;
  const std::unique_ptr<VtScreenSave> saved = VtScreenSave::read(path, err);
  ASSERT_NE(saved, nullptr) << err;
  const std::string resized = vcsa_image(30, 90, 4, 4, 2);
  dir.write("vcsa1", resized);
  EXPECT_FALSE(saved->put_back(err));
  EXPECT_EQ(err, path + ": the console is now 90 x 30, not 80 x 25");
  EXPECT_EQ(dir.read("vcsa1"), resized);
}

struct Unreadable {
  const char* name;
  std::string bytes;  // what the file holds; "dir" makes a directory instead
  const char* reason;
};

TEST(VtScreenSaveTest, KeepsNothingFromWhatCannotBeRead) {
  const std::string whole = vcsa_image(25, 80, 1, 1);
  const std::vector<Unreadable> cases = {
      {"empty", "", "shorter than its header"},
      {"half a header", whole.substr(0, 2), "shorter than its header"},
      {"the header alone", whole.substr(0, 4), "shorter than its screen of 80 x 25"},
      {"one byte short", whole.substr(0, whole.size() - 1), "shorter than its screen of 80 x 25"},
      {"no rows", std::string("\0\x50\0\0", 4), "a screen of 80 x 0"},
      {"directory", "dir", "Is a directory"},
  };
  for (const Unreadable& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir("vcsa");
    const std::string path = dir.path() + "/vcsa3";
    if (c.bytes == "dir")
      ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    else
      dir.write("vcsa3", c.bytes);
    std::string err;
    EXPECT_EQ(VtScreenSave::read(path, err), nullptr);
    EXPECT_EQ(err, path + ": " + c.reason);
    if (c.bytes != "dir") {
      EXPECT_EQ(dir.read("vcsa3"), c.bytes);  // not written to
    }
  }
  std::string err;
  EXPECT_EQ(VtScreenSave::read("/nonexistent/vcsa3", err), nullptr);
  EXPECT_EQ(err, "/nonexistent/vcsa3: No such file or directory");
}

// The usual modes of /dev/vcsaN for whoever is not root; root reads and writes anyway.
TEST(VtScreenSaveTest, KeepsNothingFromADeviceItMayNotRead) {
  if (geteuid() == 0) GTEST_SKIP() << "root may read a file of any mode";
  TempDir dir("vcsa");
  const std::string path = dir.write("vcsa4", vcsa_image(25, 80, 0, 0));
  for (mode_t mode : {0200, 0400}) {
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    std::string err;
    EXPECT_EQ(VtScreenSave::read(path, err), nullptr);
    EXPECT_EQ(err, path + ": Permission denied");
  }
}

TEST(VtScreenSaveTest, ReadsNothingForATerminalThatIsNoVirtualConsole) {
  TempDir dir("vcsa");
  const std::string image = vcsa_image(25, 80, 0, 0);
  const std::string path = dir.write("vcsa1", image);
  int master = -1, pty = -1, pipe_fds[2] = {-1, -1};
  ASSERT_EQ(openpty(&master, &pty, nullptr, nullptr, nullptr), 0);
  ASSERT_EQ(pipe(pipe_fds), 0);
  const int file = open(path.c_str(), O_RDONLY);
  ASSERT_GE(file, 0);
  for (int fd : {pty, pipe_fds[0], file, -1}) {
    SCOPED_TRACE("fd " + std::to_string(fd));
    EXPECT_EQ(console::virtual_console_number(fd), 0);
    int asked = 0;
    std::string err = "unchanged";
    EXPECT_EQ(VtScreenSave::take(fd, err,
                                 [&](int) {
                                   ++asked;
                                   return path;
                                 }),
              nullptr);
    EXPECT_EQ(err, "");
    EXPECT_EQ(asked, 0);
  }
  EXPECT_EQ(dir.read("vcsa1"), image);
  for (int fd : {master, pty, pipe_fds[0], pipe_fds[1], file}) close(fd);
}

// Where this machine has a virtual console that may be opened: it is told for one, and
// its screen is read from the device named for its number. The device is a file here, so
// that the console's own screen is neither read nor written.
TEST(VtScreenSaveTest, TakesTheScreenOfAVirtualConsoleFromItsDevice) {
  const int tty = open("/dev/tty1", O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (tty < 0) GTEST_SKIP() << "no virtual console /dev/tty1 to open here";
  EXPECT_EQ(console::virtual_console_number(tty), 1);
  TempDir dir("vcsa");
  const std::string image = vcsa_image(25, 80, 9, 20);
  const std::string path = dir.write("vcsa1", image);
  std::vector<int> asked;
  std::string err;
  const std::unique_ptr<VtScreenSave> saved = VtScreenSave::take(tty, err, [&](int console) {
    asked.push_back(console);
    return path;
  });
  close(tty);
  ASSERT_NE(saved, nullptr) << err;
  EXPECT_EQ(asked, std::vector<int>{1});
  EXPECT_EQ(saved->bytes(), image);
}

TEST(VtScreenSaveTest, NamesTheDeviceOfEachConsole) {
  EXPECT_EQ(console::vcsa_device(1), "/dev/vcsa1");
  EXPECT_EQ(console::vcsa_device(12), "/dev/vcsa12");
}

TEST(VtScreenSaveTest, TellsAVirtualConsoleByItsName) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"/dev/tty1", 1},    {"/dev/tty12", 12}, {"/dev/tty63", 63},  {"/dev/vc/3", 3},
      {"/dev/tty0", 0},    {"/dev/tty64", 0},  {"/dev/tty", 0},     {"/dev/ttyS0", 0},
      {"/dev/pts/3", 0},   {"/dev/tty1x", 0},  {"/dev/tty01", 0},   {"/dev/vc/", 0},
      {"/dev/ttyUSB0", 0}, {"tty2", 0},        {"/dev/console", 0},
  };
  for (const auto& [name, number] : cases)
    EXPECT_EQ(console::console_number_in_name(name), number) << name;
}

}  // namespace
