// Each line-oriented drop file is a table of {line, use}; the rows are in line order, so a
// file that ends early is reported at the first line it lacks.
#include "door/startup/dropfiles.h"

#include <cstdint>
#include <initializer_list>

#include "door/startup/drop_reader.h"
#include "door/state.h"

namespace {

using LineUse = void (*)(const std::string& line);
struct LineRule {
  int line;
  LineUse use;
};

void read_lines(const char* name, std::initializer_list<LineRule> rules) {
  DropLines lines = open_drop_file(name);
  for (const LineRule& rule : rules) rule.use(lines.line(rule.line));
}

// "COM2:" and the like: the number from the 4th character on.
int16_t port_number(const std::string& line) {
  // "COM2:" leaves "2:", which reads as 2. A line of three characters or fewer gives an empty
  // text, read as 0; without the size check, substr would throw on a line shorter than three.
  return drop_number16(line.size() > 3 ? line.substr(3) : "");
}

void set_name(const std::string& l) { td.TDUserName = drop_text(l); }
void set_city(const std::string& l) { td.TDCityState = drop_text(l); }
void set_phone(const std::string& l) { td.TDPhoneNumber = drop_text(l); }
void set_alias(const std::string& l) { td.TDAlias = drop_text(l); }
void set_security(const std::string& l) { td.TDSecurityLevel = drop_number16(l); }
void set_minutes(const std::string& l) { td.TDMinutesLeft = drop_number16(l); }
void set_node(const std::string& l) { td.TDNode = drop_number16(l); }
// Speeds need 32 bits: 115200 read through drop_number16 would come out as -15872.
void set_baud(const std::string& l) { td.TDBaudRate = drop_number32(l); }
void set_port(const std::string& l) { td.TDSerialPort = drop_number16(l); }
void set_port_from_4th(const std::string& l) { td.TDSerialPort = port_number(l); }

void alias_is_name() { td.TDAlias = td.TDUserName; }

// A fixed-width text field: NUL bytes skipped, then stripped of spaces.
std::string record_text(const std::string& rec, size_t offset, size_t width) {
  std::string out;
  // Nothing here checks the length, so offset + width must lie within the record. A NUL is dropped
  // rather than ending the text: "Ida\0 Crane" becomes "Ida Crane".
  for (size_t i = offset; i < offset + width; ++i)
    if (rec[i] != '\0') out.push_back(rec[i]);
  return drop_text(StripSpaces(out));
}

uint8_t record_byte(const std::string& rec, size_t offset) {
  // The cast keeps bytes of 128 and up positive where char is signed: 0xC8 gives 200, not -56.
  return static_cast<uint8_t>(rec[offset]);
}

// CALLINFO.BBS's speed codes; any other code leaves the speed as it is.
void set_callinfo_speed(const std::string& l) {
  static constexpr long kSpeeds[] = {2400, 300, 1200, 9600, 19200, 0};
  int16_t code = drop_number16(l);
  // The range check keeps the index inside the six entries: code 3 sets 9600, code 5 sets 0, and
  // code 7 changes nothing.
  if (code >= 0 && code <= 5) td.TDBaudRate = kSpeeds[code];
}

}  // namespace

// clang-format off
void ReadDoorSys() {
  read_lines("DOOR.SYS", {
      {1, set_port_from_4th},
      {2, [](const std::string& l) { td.TDBaudRate = td.TDSerialPort == 0 ? 0 : drop_number32(l); }},
      {4, set_node},
      {10, set_name},
      {11, set_city},
      {12, set_phone},
      {15, set_security},
      {19, set_minutes},
      {20, [](const std::string& l) { td.TDAnsiColor = l == "GR"; }},
      {36, set_alias},
  });
}

void ReadDorinfo() {
  read_lines("DORINFO1.DEF", {
      {4, set_port_from_4th},
      {5, set_baud},
      {7, set_name},
      {8, [](const std::string& l) { td.TDUserName = drop_text(td.TDUserName + " " + l); }},
      {9, set_city},
      {10, [](const std::string& l) { td.TDAnsiColor = l == "1"; }},
      {11, set_security},
      {12, set_minutes},
  });
  alias_is_name();
}

void ReadCallinfo() {
  read_lines("CALLINFO.BBS", {
      {1, set_name},
      {2, set_callinfo_speed},
      {3, set_city},
      {4, set_security},
      {5, set_minutes},
      {6, [](const std::string& l) { td.TDAnsiColor = l == "COLOR"; }},
      {17, set_phone},
      {29, set_port_from_4th},
      {33, [](const std::string& l) { if (l == "MNP/ARQ Connection") td.TDErrorCorrecting = 1; }},
      {35, set_node},
  });
  alias_is_name();
}

void ReadSfdoors() {
  read_lines("SFDOORS.DAT", {
      {2, set_name},
      {5, set_baud},
      {6, set_port},
      {7, set_minutes},
      {10, [](const std::string& l) { td.TDAnsiColor = l == "TRUE"; }},
      {11, set_security},
      {21, [](const std::string& l) { if (l == "TRUE") td.TDErrorCorrecting = 1; }},
      {24, set_node},
  });
  alias_is_name();
}

void ReadChainTxt() {
  read_lines("CHAIN.TXT", {
      {2, set_alias},
      {3, set_name},
      {11, set_security},
      {14, [](const std::string& l) { td.TDAnsiColor = l == "1"; }},
      {16, [](const std::string& l) { td.TDMinutesLeft = drop_number16(l) / 60; }},
      {20, set_baud},
      {21, set_port},
  });
}

void ReadTribbs() {
  read_lines("TRIBBS.SYS", {
      {2, set_name},
      {4, set_security},
      {6, [](const std::string& l) { td.TDAnsiColor = l == "Y"; }},
      {7, set_minutes},
      {8, set_phone},
      {11, set_node},
      {12, set_port},
      {13, set_baud},
      {16, [](const std::string& l) { if (l == "Y") td.TDErrorCorrecting = 1; }},
      {19, set_alias},
  });
}
// clang-format on

void ReadPcboard() {
  // Both records are read before td is written, so a missing USERS stops here with none of the
  // fields below changed.
  const std::string pcb = read_drop_record("PCBOARD.SYS", 128);
  const std::string users = read_drop_record("USERS", 400);
  td.TDAnsiColor = pcb[11] == 'Y';
  td.TDBaudRate = drop_number32(record_text(pcb, 18, 5));
  td.TDUserName = record_text(pcb, 84, 25);
  // Low byte first: 0x2C and 0x01 give 44 + 256 = 300 minutes.
  td.TDMinutesLeft = static_cast<int16_t>(record_byte(pcb, 109) | record_byte(pcb, 110) << 8);
  // Read as signed, so 0xFE is node -2.
  td.TDNode = static_cast<int8_t>(record_byte(pcb, 111));
  // A digit character, not a binary number: '2' is port 2 and '0' is port 0.
  td.TDSerialPort = record_byte(pcb, 125) - '0';
  td.TDCityState = record_text(users, 25, 24);
  td.TDPhoneNumber = record_text(users, 61, 13);
  td.TDSecurityLevel = record_byte(users, 107);
  alias_is_name();
}

// Comm type 0 is a local call. A board on a telnet line that writes no speed still has a
// caller, so the door then takes the usual 38400 rather than falling into local mode.
// clang-format off
void ReadDoor32Sys() {
  read_lines("DOOR32.SYS", {
      {1, [](const std::string& l) { door32_line.comm_type = drop_number16(l); }},
      {2, [](const std::string& l) { door32_line.handle = drop_number32(l); }},
      {3, set_baud},
      {6, set_name},
      {7, set_alias},
      {8, set_security},
      {9, set_minutes},
      {10, [](const std::string& l) { int e = drop_number16(l); td.TDAnsiColor = e >= 1 && e <= 4; }},
      {11, set_node},
  });
  door32_line.present = true;
  if (door32_line.comm_type == 0) {
    td.TDBaudRate = 0;
  } else if (td.TDBaudRate <= 0) {
    td.TDBaudRate = 38400;
  }
  // Only for type 1 is the handle taken as the port number; for other types TDSerialPort keeps its
  // earlier value.
  if (door32_line.comm_type == 1) td.TDSerialPort = static_cast<int16_t>(door32_line.handle);
  if (td.TDAlias.empty()) td.TDAlias = td.TDUserName;
  if (td.TDUserName.empty()) td.TDUserName = td.TDAlias;
}
// clang-format on

namespace {

struct Reader {
  const char* type;
  const char* file;  // the file it reads first (PCB also reads USERS)
  void (*read)();
};
constexpr Reader kReaders[] = {
    {"GAP", "DOOR.SYS", ReadDoorSys},     {"PCB", "PCBOARD.SYS", ReadPcboard},
    {"SF", "SFDOORS.DAT", ReadSfdoors},   {"RBBS", "DORINFO1.DEF", ReadDorinfo},
    {"WC", "CALLINFO.BBS", ReadCallinfo}, {"TRIBBS", "TRIBBS.SYS", ReadTribbs},
    {"WWIV", "CHAIN.TXT", ReadChainTxt},  {"DOOR32", "DOOR32.SYS", ReadDoor32Sys},
};

// The match is exact, so "gap" finds nothing. The pointer leads into the static table and stays
// valid.
const Reader* reader_of(const std::string& board_type) {
  for (const Reader& r : kReaders)
    if (board_type == r.type) return &r;
  return nullptr;
}

}  // namespace

const char* drop_file_of(const std::string& board_type) {
  const Reader* r = reader_of(board_type);
  return r ? r->file : nullptr;
}

bool read_drop_file(const std::string& board_type) {
  // Cleared before the type is looked up, so what an earlier DOOR32.SYS said can't outlive a
  // switch to another board type or an unknown one.
  door32_line = Door32Line{};
  const Reader* r = reader_of(board_type);
  if (!r) return false;
  r->read();
  return true;
}
