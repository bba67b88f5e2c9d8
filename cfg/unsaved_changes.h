// Whether zorvcfg holds changes that its files do not have yet: what a way out without
// saving asks about.
//
// Each table is compared with a copy taken when it was last read from its file or written
// to it, so no edit needs to set a flag, and an edit undone counts as no change. The copies
// start as reset_state leaves the tables (a new zorv.cfg is all zero).
#pragma once

namespace cfg {

void note_config_saved();    // state.conf is what zorv.cfg holds
void note_players_saved();   // state.user is what userbase.dat holds
void note_monsters_saved();  // state.mon is what the level file holds (or will, unedited)

// True when the configuration, the player table or the monster table differs from its copy.
bool unsaved_changes();

// The copies back to a new run's; reset_state calls it.
void forget_saved_copies();

}  // namespace cfg
