// Where the player table and the story-line table live: in expanded memory when a driver
// is there and a table can be set up, else in ordinary arrays.
//
// The elements of the expanded-memory tables hold the records' file bytes (476 and 1167
// bytes), so the page geometry is that of the files: 34 players and 14 story-line records
// per 16 KB page. user_rec() and game_rec() (game/state.h) decode the element they reach
// into a view of one record per table and, for a player, encode the view back into its
// element before another player is reached.
#pragma once

// Start-up step 8: sets g.ems and g.ems2 from the driver and the two tables, with the
// local console messages, and arranges that every later end releases the tables.
void open_record_stores();

// Releases both tables and the arrays (the last step of the exit handler); a table that
// is not open is left alone, so it may be called more than once.
void release_record_stores();

// Copies the file bytes of one record into element `index` + 1 of the player table (or
// the array) and of the story-line table, for the loaders. A failed map reports
// "Etmap failed for %d" and ends the program with exit code 1.
void store_player_bytes(int index, const unsigned char* bytes);
void store_story_bytes(int index, const unsigned char* bytes);
