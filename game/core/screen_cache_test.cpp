#include "game/core/screen_cache.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "records/posix_env.h"
#include "records/testing/mem_env.h"
#include "testsupport/temp_dir.h"

namespace {

constexpr long long kSecond = 1000000000LL;

// Gives the file at `path` the modification time `ns`.
void set_modified(const std::string& path, long long ns) {
  const timespec times[2] = {{0, UTIME_OMIT}, {ns / kSecond, ns % kSecond}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The text the cache gives for `path`, or "<not read>".
std::string text_of(ScreenCache& cache, const std::string& path) {
  HeldScreen* screen = nullptr;
  if (cache.get(path, screen) != FileRead::kRead) return "<not read>";
  return screen->text;
}

struct ChangeCase {
  const char* name;
  std::string then;    // the file's bytes after the change
  long long later_ns;  // how much later its modification time is then
  std::string shown;   // the text the cache gives after the change
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class ScreenCacheChange : public testing::TestWithParam<ChangeCase> {};

// The screen is read once; after a change on disk it is read again when its size or its
// modification time differs, and only then (the same size and time: the held text).
TEST_P(ScreenCacheChange, AScreenIsReadAgainWhenItsSizeOrTimeChanged) {
  PosixEnv posix;
  EnvScope scope(posix);
  TempDir dir("screens");
  const long long first = 1700000000 * kSecond + 123456789;
  const std::string path = dir.write("menu.ans", "abcd\r\n");
  set_modified(path, first);
  ScreenCache cache;
  EXPECT_EQ(text_of(cache, path), "abcd\n");
  dir.write("menu.ans", GetParam().then);
  set_modified(path, first + GetParam().later_ns);
  EXPECT_EQ(text_of(cache, path), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenCacheChange,
    testing::Values(ChangeCase{"SameSizeAndTime", "ABCD\r\n", 0, "abcd\n"},
                    ChangeCase{"NewSize", "abcde\r\n", 0, "abcde\n"},
                    ChangeCase{"NewTime", "ABCD\r\n", 1, "ABCD\n"},
                    ChangeCase{"NewTimeASecondLater", "ABCD\r\n", kSecond, "ABCD\n"},
                    ChangeCase{"NewSizeAndTime", "xy\r\n", 5 * kSecond, "xy\n"}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST(ScreenCache, EachPathIsHeldApart) {
  PosixEnv posix;
  EnvScope scope(posix);
  TempDir dir("screens");
  const std::string a = dir.write("a.ans", "one\r\n"), b = dir.write("b.ans", "two\r\n");
  ScreenCache cache;
  EXPECT_EQ(text_of(cache, a), "one\n");
  EXPECT_EQ(text_of(cache, b), "two\n");
  EXPECT_EQ(text_of(cache, a), "one\n");
}

// A screen gone from disk is not shown from what was held, and one put back is read anew.
TEST(ScreenCache, AScreenRemovedIsMissingAndReadAnewWhenBack) {
  PosixEnv posix;
  EnvScope scope(posix);
  TempDir dir("screens");
  const std::string path = dir.write("menu.ans", "abcd\r\n");
  ScreenCache cache;
  EXPECT_EQ(text_of(cache, path), "abcd\n");
  ASSERT_EQ(std::remove(path.c_str()), 0);
  HeldScreen* screen = nullptr;
  std::string why;
  EXPECT_EQ(cache.get(path, screen, &why), FileRead::kMissing);
  EXPECT_NE(why.find("menu.ans"), std::string::npos) << why;
  dir.write("menu.ans", "back\r\n");
  EXPECT_EQ(text_of(cache, path), "back\n");
}

// An Env that keeps no modification times shows every screen as changed: it is read
// each time, even with the same size.
TEST(ScreenCache, WithoutModificationTimesEveryScreenIsReadEachTime) {
  MemEnv mem;
  EnvScope scope(mem);
  mem.put("menu.ans", "abcd\r\n");
  ScreenCache cache;
  EXPECT_EQ(text_of(cache, "menu.ans"), "abcd\n");
  mem.put("menu.ans", "ABCD\r\n");
  EXPECT_EQ(text_of(cache, "menu.ans"), "ABCD\n");
}

}  // namespace
