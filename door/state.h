// The door layer's program-wide state: the caller's details, the mode, the local
// mirror's parser state and the status line. One struct, so a test resets it in one call.
#pragma once

#include <cstdint>
#include <string>

class Connection;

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
  int timeonh = 0, timeonm = 0, timeons = 0;
  int64_t timeon_ms = 0;  // monotonic start of the call: the base of TDTimeOn

  // The caller's line in remote mode; null in local mode. Not owned.
  Connection* connection = nullptr;

  // Local mirror (ANSI parser over the local window).
  int crow = 1, ccol = 1;
  char buffer[256] = {};
  int ansi_state = 0;

  // Status line and chat.
  int statusline = 1;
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
};

extern DoorState td;

// Start values for every member (the connection pointer is cleared, not closed).
void reset_door_state();

// True in remote mode (a non-zero speed).
inline bool remote_mode() { return td.TDBaudRate != 0; }
