// The game's spine: start-up in its fixed order, the opening menu, the village menu and
// the exit handler that writes everything back.
#pragma once

// Runs the game for one caller; returns the exit code.
int zorv_main(int argc, char* argv[]);

// Shows the opening screen, reads the date and returns the key that ends it.
int displayopen();
// The opening menu: I, L, P, Q, R, S, V.
[[noreturn]] void open_menu();
// The exit handler: the exit log, the player file, both bulletins, the purge of the mail
// shown, the statistics, then the tables are released. Installed once the caller's
// record exists.
void exitpro();
// Appends " exit at <time> " to the caller's row of the daily log, within its 80 bytes.
int exit_log();
