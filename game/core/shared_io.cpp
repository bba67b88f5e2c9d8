#include "game/core/shared_io.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "door/door.h"
#include "game/core/accessible.h"
#include "game/core/colour_text.h"
#include "game/core/fail.h"
#include "game/core/place_names.h"
#include "game/core/screen_cache.h"
#include "game/core/state.h"
#include "records/install_files.h"

int what_is_the_time() {
  std::tm t = clock_now().local_time();
  g.sound_on = (t.tm_hour > 21 || t.tm_hour < 8) ? 0 : 1;
  int hour = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
  const char* suffix = t.tm_hour < 12 ? "am" : "pm";
  char out[16];
  std::snprintf(out, sizeof out, "%2d:%02d%s", hour, t.tm_min, suffix);
  g.now_time = out;
  return 0;
}

void read_the_date() {
  std::tm t = clock_now().local_time();
  g.now_date = t.tm_mday;
  char out[32];
  std::snprintf(out, sizeof out, "%02d/%02d/%d", t.tm_mon + 1, t.tm_mday, t.tm_year + 1900);
  g.all_date = out;
}

void show_place_line(const std::string& path) { TDPuts(("\n" + place_name(path) + "\n").c_str()); }

int Display_ans(const std::string& path) {
  std::string prefix, name;
  split_path(path, prefix, name);
  std::string found = find_install_file(prefix, name);
  // A screen shown again goes out from what was made of it the first time, while its
  // file is unchanged.
  static ScreenCache screens;
  HeldScreen* screen = nullptr;
  std::string why;
  if (screens.get(found, screen, &why) != FileRead::kRead)
    fatal_file_error("cannot open " + path + "\n", why);
  if (accessible_mode()) {
    show_place_line(path);
    return 0;
  }
  TDWriteScreen(screen->text.data(), screen->text.size(), screen->made);
  // The caller's copy is made once the screen has gone, while the caller reads it: the
  // first showing does not wait for it, a redraw does not make it again.
  if (remote_mode() && screen->made.empty())
    make_line_ends(screen->text.data(), screen->text.size(), screen->made);
  return 0;
}

std::string find_screen(const std::string& name) { return find_install_file("", name); }

std::string screen_file(const std::string& base) { return base + (g.ansi ? ".ans" : ".asc"); }

int show_screen(const std::string& base) { return Display_ans(find_screen(screen_file(base))); }

namespace {
std::string read_number_text(int size) {
  char buf[16];
  if (size > 11) size = 11;
  TDGets(buf, size);
  return buf;
}
}  // namespace

std::string get_text(int size) {
  std::string buf(static_cast<size_t>(size > 1 ? size : 1), '\0');
  TDGetsPrintable(buf.data(), static_cast<int>(buf.size()));
  buf.resize(std::char_traits<char>::length(buf.c_str()));
  return buf;
}

int get_int(int size) {
  long v = std::strtol(read_number_text(size).c_str(), nullptr, 10);
  return static_cast<int16_t>(v);
}

std::int32_t get_long() {
  // Ten characters hold any 32-bit number. A number past the 32-bit range stops at its
  // edge, as converting into a 32-bit long does, so that the prompt's own range refuses it.
  const long long v = std::strtoll(read_number_text(11).c_str(), nullptr, 10);
  return static_cast<std::int32_t>(std::clamp<long long>(v, INT32_MIN, INT32_MAX));
}

float get_float() {
  float v = std::strtof(read_number_text(11).c_str(), nullptr);
  return std::isfinite(v) ? v : 0.0f;
}

int get_key_upper() {
  int key = TDGetch();
  return key < 256 ? std::toupper(key) : key;
}

const char* const kStarRule =
    "=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=*=";
