// A visit: the game's start-up in its fixed order, from the door's start-up to the
// opening menu (core/opening_menu.h); the exit handler (core/exit_handler.h) ends it.
#pragma once

// Runs the game for one caller; returns the exit code.
int zorv_main(int argc, char* argv[]);

// Shows the opening screen, reads the date and returns the key that ends it.
int displayopen();
