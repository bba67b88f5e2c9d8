// Every drop-file reader and the door configuration file, on any bytes.
//
// The first byte chooses the file (the eight board types, then the door configuration
// file) and the letter case of its name; the rest is the file. PCBoard's two files are
// the rest cut in two at the second byte. The door configuration file is read with every
// drop file present and valid, so that a good configuration reaches its reader.
//
// Checks beyond "no crash": a reader either ends start-up with a message that begins with
// the start-up mark, or leaves caller details of at most 80 characters without a line
// feed or Ctrl-Z in them (a lone CR is data), a known connection and a local screen on a
// /dev/ path.
#include <cstdint>
#include <string>
#include <vector>

#include "door/startup/door_config.h"
#include "door/startup/drop_reader.h"
#include "door/startup/dropfiles.h"
#include "door/startup/startup.h"
#include "door/startup/startup_error.h"
#include "fuzz/fuzz_support.h"

namespace {

WorkDir dir;
DoorRig rig;

// Each board type reads its own drop file (drop_file_of).
const char* const kBoards[] = {"GAP", "DOOR32", "PCB", "SF", "RBBS", "WC", "TRIBBS", "WWIV"};
constexpr unsigned kBoardCount = sizeof kBoards / sizeof kBoards[0];

std::string lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

void remove_drop_files() {
  for (const char* type : kBoards) {
    dir.remove(drop_file_of(type));
    dir.remove(lower(drop_file_of(type)));
  }
  dir.remove("USERS");
  dir.remove("users");
}

// A valid file for every board type, for the door configuration file's runs.
void write_valid_drop_files() {
  std::string lines36;
  for (int n = 1; n <= 36; ++n)
    lines36 += (n == 1 ? "COM1:" : n == 2 ? "2400" : "Ann") + std::string("\r\n");
  for (const char* type : kBoards) dir.write(drop_file_of(type), lines36);
  dir.write("DOOR32.SYS", "2\r\n0\r\n38400\r\nBBS\r\n1\r\nAnn\r\nAnn\r\n10\r\n60\r\n1\r\n1\r\n");
  dir.write("PCBOARD.SYS", std::string(128, '1'));
  dir.write("USERS", std::string(400, 'A'));
}

// A detail read from a line holds neither a line feed nor Ctrl-Z (a lone CR is data);
// PCBoard's fixed records may hold any byte.
bool clean_detail(const std::string& s, bool from_lines) {
  return s.size() <= 80 && (!from_lines || s.find_first_of("\n\x1a") == std::string::npos);
}

void check_details(bool from_lines) {
  for (const std::string* s : {&td.TDUserName, &td.TDAlias, &td.TDCityState, &td.TDPhoneNumber,
                               &td.TDBBSName, &td.TDSysopName})
    FUZZ_CHECK(clean_detail(*s, from_lines));
  const std::string& c = td.connection_setting;
  FUZZ_CHECK(c == "STDIO" || c == "TTY" || c.rfind("/dev/", 0) == 0);
  FUZZ_CHECK(td.local_console.empty() || td.local_console.rfind("/dev/", 0) == 0);
}

void read_door_config(std::string_view bytes, bool with_irq) {
  write_valid_drop_files();
  dir.write("door.cfg", bytes);
  std::vector<std::string> args = {"zorv", dir.path() + "door.cfg"};
  if (with_irq) args.push_back("5");
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  set_command_line(static_cast<int>(argv.size()), argv.data());
  ReadConfigFile();
}

void read_board_file(unsigned board, bool lower_case, std::string_view bytes) {
  std::string name = drop_file_of(kBoards[board]);
  if (board == 2) {  // PCBoard: PCBOARD.SYS and USERS
    const size_t cut = bytes.empty() ? 0 : take_byte(bytes) * bytes.size() / 256;
    dir.write(lower_case ? "users" : "USERS", bytes.substr(cut));
    bytes = bytes.substr(0, cut);
  }
  dir.write(lower_case ? lower(name) : name, bytes);
  td.doorfilepath = dir.path();
  FUZZ_CHECK(read_drop_file(kBoards[board]));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view in = input_of(data, size);
  const unsigned choice = take_byte(in);
  const unsigned which = (choice & 0x0F) % (kBoardCount + 1);
  const bool variant = choice & 0x10;

  rig.reset();
  remove_drop_files();
  StartupCheck check;  // start-up failures throw instead of ending the process
  try {
    if (which == kBoardCount)
      read_door_config(in, variant);
    else
      read_board_file(which, variant, in);
    check_details(which != 2);
  } catch (const StartupCheckFailure& f) {
    FUZZ_CHECK(!f.message.empty() && f.message[0] == kMark);
  }
  return 0;
}
