// The drop files that boards write for a call, and which one each board type reads.
//
// Every reader fills the caller's details in `td` from its file in td.doorfilepath
// (which ends with '/'); a missing, unreadable or short file ends start-up with its
// message. Lines not used are skipped; lines after the last one used are not needed.
#pragma once

#include <string>

#include "door/state.h"

void ReadDoorSys();    // GAP: DOOR.SYS
void ReadPcboard();    // PCB: PCBOARD.SYS and the first record of USERS
void ReadSfdoors();    // SF: SFDOORS.DAT
void ReadDorinfo();    // RBBS: DORINFO1.DEF
void ReadCallinfo();   // WC: CALLINFO.BBS
void ReadTribbs();     // TRIBBS: TRIBBS.SYS
void ReadChainTxt();   // WWIV: CHAIN.TXT
void ReadDoor32Sys();  // DOOR32: DOOR32.SYS

// The drop file a board type (in upper case) reads, "DOOR.SYS" for GAP; null when the
// type is unknown.
const char* drop_file_of(const std::string& board_type);

// Runs the reader of a board type given in upper case; false when the type is unknown.
bool read_drop_file(const std::string& board_type);

// What DOOR32.SYS said about the caller's line (door/state.h).
inline Door32Line& door32_line = td.door32_line;
