// Everything the game uses of the door layer: the clock, the carrier test, ending the
// program, key and line input, output, start-up and the door's state. The status line,
// the sysop's keys, chat and time slicing run inside TDGetch and are the door's own.
#pragma once

#include "door/clock.h"
#include "door/exit.h"
#include "door/input.h"
#include "door/line/charset.h"
#include "door/line/comm.h"
#include "door/output.h"
#include "door/startup/startup.h"
#include "door/state.h"
