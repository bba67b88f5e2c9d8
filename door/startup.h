// Door start-up, ANSI detection and the door's exit routine.
#pragma once

void TDInitialize(int argc, char* argv[]);
int TDDetectANSI();
void ReadConfigFile();
int WaitRemoteChar(int seconds);
void ExitHandler();
