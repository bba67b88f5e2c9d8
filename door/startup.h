// Door start-up, ANSI detection and the door's exit routine.
#pragma once

// What TDDetectANSI sends: the cursor-position query, then backspace-space-backspace four
// times over its echo on a terminal that prints it instead of answering.
inline constexpr char kAnsiProbe[] = "\033[6n\b \b\b \b\b \b\b \b";

void TDInitialize(int argc, char* argv[]);
int TDDetectANSI();
void ReadConfigFile();
int WaitRemoteChar(int seconds);
void ExitHandler();
