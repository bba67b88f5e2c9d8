// zorvcfg's program-wide state: the configuration being edited, the level chosen for the
// monster editor, today's day, and the tables of the player and monster editors. One
// struct, reset in one call, so a test starts each run from the program's start values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "console/program_ended.h"
#include "records/records.h"

namespace cfg {

struct CfgState {
  config conf = zero_record<config>();  // zorv.cfg as read; the installation's for a new file
  std::string conf_tail;   // bytes after the record in zorv.cfg, written back unchanged
  std::string saving_off;  // why zorv.cfg cannot be saved here; empty when it can
  int level_ = 1;          // 1 to 12: the level file the monster editor opens
  int today_date = 0;      // today's day of the month

  // The player editor: the records of userbase.dat and the reference copies taken as
  // they were read (one per player), which undo the Jewel and Sword rows.
  std::vector<user_base> user;
  int user_cnt = 0;
  std::vector<int16_t> lev, hold2, hold3, hold4;
  std::string user_file;  // userbase.dat as read or last written (unsaved_changes.h)

  // The monster editor: one level file. `mon_cnt` monsters are shown and written: those
  // read, and those the sysop added; the slots after them are blank.
  monster mon[12] = {};
  int mon_cnt = 0;
  std::string mon_tail;  // bytes after the last whole record of the level file, kept
  bool mon_file_found = false;
  std::string filename_;  // "level_03.dat"
};

extern CfgState state;

// Everything back to the start values of a new run.
void reset_state();

// Path of a file in the game directory config.zorv_path.
std::string game_path(const std::string& name);

// How the program ends: every way out of it (the last row, a fatal write, a signal, a
// terminal that is gone) throws ProgramEnded to zorvcfg_main, which gives the terminal
// back first. `message`, when there is one, goes to standard error once the terminal is
// back.
[[noreturn]] void end_cfg(int code, std::string message = "");

}  // namespace cfg
