// The local logon: the sysop plays from the board's own keyboard and gives a name.
#pragma once

#include <cstdio>

// Writes "\376 Local Logon" and asks "\376 Please enter your name: " until a name that is
// not empty is typed; sets TDUserName and TDAlias. The name is read through the local
// console when it has a keyboard, else from standard input. When the keyboard is gone
// (end of input, a terminal that has hung up) before a name is given, start-up ends with
// exit code 1; SIGHUP or SIGTERM ends it at once with exit code 0, as at any key wait.
void local_logon();

// Where the name is read from when the local console has no keyboard: standard input
// unless a test has set another stream (null restores it).
void set_logon_input(std::FILE* in);
