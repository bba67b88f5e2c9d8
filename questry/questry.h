// questry, the story-line editor: the sysop pages through the gameitem records of
// questry.dat in the current directory, looks at one, re-enters any of its eight fields,
// and saves the file, which then has the layout of the game's story sets (item_NN.dat).
//
// The editor gives the positions no meaning; the game does (record 0 the bulk item, then
// four records per level, the fourth the key to the Golden Gate).
//
// All screens are drawn with the conio-style windows of the console library on the
// backend in ui.backend. Every end other than Quit and save leaves questry.dat as it was.
#pragma once

#include <string>
#include <vector>

#include "records/records.h"

// The editor's program-wide state.
struct QuestryState {
  static constexpr int kSlots = 50;      // the record table holds this many records
  static constexpr int kLastIndex = 48;  // the highest index the sysop may ever select
  std::vector<gameitem> game;            // the record table: kSlots records once loaded
  int game_cnt = 0;                      // the highest index the sysop may select
  int gameitm_ = 0;                      // the record the field inputs work on (set by edit_record)
  int index = 0;                         // the current record of the main menu
  int option = 1;                        // the marked option of the main menu: 1, 2 or 3
  std::string file_bytes;                // questry.dat as it was read: what lies past the records
                                         // written back is kept as it was
  std::vector<gameitem> saved_game;      // the table as questry.dat last held it (read or saved)
};
extern QuestryState q;

// The file the editor works on, in the current directory.
inline constexpr const char* kQuestryFile = "questry.dat";

// How a run ended: the exit code, a text for the sysop's terminal once the screen has been
// given back (empty for none), and the signal that ended it (0 for none).
struct Outcome {
  int code = 0;
  std::string message;
  int signal = 0;
};

// Back to the state a new run starts with.
void reset_questry();

// Loads questry.dat (read_dat) into a fresh state; code 0 when it is loaded.
Outcome load_questry();
// Runs the main menu on the console until Quit and save or another end; the cursor is
// normal again and the colour light grey on black at every end. An exception that is no
// orderly end ends it too, as unexpected_failure.
Outcome edit_questry();
// The end by an exception that is no orderly end (`what` it was): exit code 1 and a
// message for the sysop. Such an end saves nothing.
Outcome unexpected_failure(const std::string& what);

// Loads questry.dat into the table and sets game_cnt to the number of reads made: one
// more than the whole records read (a trailing partial record fills its slot as far as
// it goes). A missing file, one that cannot be opened for reading and writing, and one of
// more than kSlots records end the run with code 1, before anything is read.
void read_dat();
// Writes records 0 to game_cnt over the start of questry.dat atomically, keeping whatever
// the file held past them (the 50th record of a full table is never selectable, and must
// not be lost). False, `err` set and the file as it was when that fails.
bool write_dat(std::string& err);
// True when the table holds an edit that questry.dat does not have yet.
bool unsaved_changes();
// The main menu; returns 0 after Quit and save.
int questry_menu();
// Shows record i on the whole screen until a key is pressed.
void print_dat(int i);
// The field menu of record i.
void edit_record(int i);

// The field inputs; each works on record q.gameitm_ and draws in the title row (18) and
// the input area (rows 19 to 23).
void enter_place();  // placename: one line
void story_line();   // placedes: up to five lines, the first holding "$" ends it
void item_thei();    // item_their: one line
void bring_name();   // helpname: one line
void bring_item();   // helpdes: exactly five lines, each ending in a line feed
void question();     // helpawnser: exactly two lines, each ending in a line feed
void amount_item();  // item_amount: a whole number that fits 16 bits
void cost_item();    // amt_item: a finite decimal number that fits a float
