// Everything the game uses of the door layer.
#pragma once

#include "door/charset.h"
#include "door/clock.h"
#include "door/comm.h"
#include "door/exit.h"
#include "door/input.h"
#include "door/output.h"
#include "door/slice.h"
#include "door/startup.h"
#include "door/state.h"
#include "door/statusline.h"
#include "door/sysop.h"
