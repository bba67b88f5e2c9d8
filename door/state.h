// The door layer's program-wide state: the caller's details, the mode, the local
// mirror's parser state, the status line, the command line, the exit routines and what
// the door owns (its own line, its own local screen). One struct, so a test resets it in
// one call; only the hang-up flag of the signal handler stays a global of its own
// (door/exit.h).
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "console/screen.h"
#include "door/line/connection.h"
#include "door/local/mirror_parser.h"
#include "door/local/window_backlog.h"
#include "door/plain_text.h"

class Clock;
class SerialConnection;

// What DOOR32.SYS says about the caller's line: its comm type (0 local, 1 serial,
// 2 telnet) and the handle the board passed. Cleared for every other board type.
struct Door32Line {
  bool present = false;
  int comm_type = 0;
  int handle = -1;
  bool operator==(const Door32Line&) const = default;
};

// The exit routines, run in the reverse order of registration, and the end in progress.
struct ExitList {
  std::vector<std::function<void()>> routines;
  bool ending = false;  // the routines are running
  int code = 0;         // the exit code of the end in progress

  // Equal with as many routines in the same state (routines cannot be compared).
  bool operator==(const ExitList& o) const {
    return routines.size() == o.routines.size() && ending == o.ending && code == o.code;
  }
};

// What the door made for itself and owns until the program ends; the reset releases it.
struct DoorResources {
  std::unique_ptr<Connection> connection;     // the line the door opened (td.connection)
  std::unique_ptr<Connection> charset;        // UTF-8 over the caller's line (door/line/charset.h)
  std::unique_ptr<console::Backend> backend;  // the local screen it made (ui.backend)
  bool backend_is_terminal = false;           // that screen is drawn on a terminal
  bool operator==(const DoorResources&) const = default;
};

struct DoorState {
  // Caller and call details (from the drop file or the local logon); at most 80 characters.
  std::string TDUserName, TDUserFirstName, TDAlias, TDCityState, TDPhoneNumber;
  std::string TDBBSName, TDSysopName, TDDoorName;
  int TDSecurityLevel = 0;
  int TDMinutesLeft = 60;
  int TDNode = 1;
  int TDErrorCorrecting = 0;
  int TDAnsiColor = 1;
  long TDBaudRate = 0;  // 0: local mode
  long TDLockedBaudRate = 0;
  int TDSerialPort = 0;
  int TDNonStandardIRQ = 0;
  int TDFOSSIL = 0;
  void (*TDDropToDOS)() = nullptr;
  std::string doorfilepath;
  // The drop file named by --drop, read in place of the board type's file in doorfilepath;
  // empty when --drop named a directory or was not given.
  std::string drop_file;
  int timeonh = 0, timeonm = 0, timeons = 0;
  int64_t timeon_ms = 0;  // monotonic start of the call: the base of TDTimeOn

  // The caller's line in remote mode; null in local mode. Not owned.
  Connection* connection = nullptr;
  // The line TDCommOpen opened, when it is a serial device: the UART's steps
  // (door/line/comm_uart.h) use it while it is still the caller's line. Its kind is looked
  // at once, when it is opened, not for every byte. Not owned.
  SerialConnection* serial = nullptr;
  // A caller is expected on the line the settings name: from the reading of the drop
  // file on (unless the logon is local) until it turns out to be a local call.
  bool caller_expected = false;

  // The local mirror's ANSI parser (door/local/mirror.cpp).
  MirrorParser mirror;
  // What the mirror has yet to draw (door/local/window_backlog.h).
  WindowBacklog window;

  // Status line and chat.
  int statusline = 1;
  std::string status_note;  // shown on row 25 in place of its texts until the next local key
  int help = 0;
  int chat = 0;

  // Time slicing.
  int multitasker = 0;

  // Door configuration extension lines.
  std::string connection_setting = "STDIO";
  std::string local_console;
  // SCOREBOARD=: empty for the default page beside the ANSI bulletin, "NONE" for none,
  // else the page's path.
  std::string scoreboard;
  // CHARSET=: "AUTO" (asked of the caller's terminal), "CP437" or "UTF8".
  std::string charset = "AUTO";
  // LOG=: empty for zorv.log in the game directory, "NONE" for none, else the log's path.
  std::string log_setting;
  // PLAYERS_AT_ONCE=: how many callers may play in one game directory at once (1 to 32).
  // 1 keeps one copy of the game at a time, holding the game lock for the whole visit.
  int players_at_once = 1;
  // ACCESSIBLE=YES: the mode for screen readers. Screens are named by a line, menus are
  // lists, and the caller gets no ANSI sequences and no box or block characters (the
  // sysop's local window and status line stay as they are).
  bool accessible = false;
  // Where the caller's text is in an ANSI sequence, in the accessible mode.
  PlainFilter plain;
  // The log is written from the start-up on (door/local/sysop_log.h); a failure to write
  // it has been said once.
  bool log_started = false;
  bool log_failed = false;

  // The command line (door_config.h) without its options, and what DOOR32.SYS said about
  // the line.
  std::vector<std::string> arguments;
  // --drop PATH: the drop file or its directory, in place of line 2 of the door file.
  std::optional<std::string> drop_option;
  // --connect HOST:PORT: the board's port, in place of the door file's CONNECTION.
  std::optional<std::string> connect_option;
  Door32Line door32_line;

  // The sysop's typing at the local logon when the local screen has no keyboard; null:
  // standard input. Not owned.
  std::FILE* logon_input = nullptr;

  // The clock in use (door/clock.h); null: the system clock. Not owned.
  Clock* clock = nullptr;

  ExitList exits;
  DoorResources resources;

  bool operator==(const DoorState&) const = default;
};

extern DoorState td;

// Start values for every member. What the door owns is released (its own line closed, its
// own local screen given back); a connection or screen a test put in place is only
// forgotten.
void reset_door_state();

// True in remote mode (a non-zero speed).
inline bool remote_mode() { return td.TDBaudRate != 0; }
