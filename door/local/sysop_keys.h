// The sysop's function keys and the drop to a shell; chat is in door/local/chat.h.
#pragma once

#include "door/local/chat.h"

// Reads one local key; handles the sysop keys (returns 0 for those), else returns the key.
int SysopKey();
// Leaves the local console, runs the sysop's shell in the door's directory, then restores
// the directory and both screens.
void DropToShell();
