// The one "program ended" exception of zorv, zorvcfg and questry.
//
// Every way out from deep inside a program (Quit through the exit routines, a fatal write,
// an end signal, a keyboard that is gone) throws this to the program's outermost function,
// which gives the terminal back, tells the sysop `message` and ends with `code` (or dies
// of `signal`). Each program throws it through its own end function: the door's
// end_program (door/exit.h), zorvcfg's end_cfg, questry's end_questry. A test harness
// catches it, so a whole run ends without ending the test runner.
//
// It is deliberately not a std::exception: a handler for unexpected failures never takes
// an orderly end for one.
#pragma once

#include <string>

struct ProgramEnded {
  int code = 0;
  std::string message;  // for the sysop once the terminal is back; empty for none
  int signal = 0;       // the end signal that caused the end, 0 for none
};
