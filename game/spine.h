// The game's spine: start-up in its fixed order, the opening menu, the village menu and
// the exit handler that writes everything back.
#pragma once

// Runs the game for one caller; returns the exit code.
int zorv_main(int argc, char* argv[]);

int displayopen();
[[noreturn]] void open_menu();
void playgame();
void exitpro();
int exit_log();
