// What the sysop has changed in zorvcfg and not saved yet: what a way out without saving
// asks about, and which players the player editor writes back.
//
// Each table is compared with a copy taken when it was last read from its file or written
// to it, so no edit needs to set a flag, and an edit undone counts as no change. The
// configuration and monster copies start as reset_state leaves the tables; the player table is
// compared with the bytes of userbase.dat as the editor read them, so that a save puts in only the
// changed records, every other byte as it was.
#pragma once

#include <string>

namespace cfg {

void note_config_saved();    // state.conf is what zorv.cfg holds
void note_monsters_saved();  // state.mon is what the level file holds (or will, unedited)

// True when state.conf differs from what zorv.cfg holds.
bool config_unsaved();

// The player file as read, kept in state.user_file, against which state.user is compared.
void note_players_read(const std::string& bytes);
// The number of players in state.user that differ from the file as read.
int changed_players();
// The file as read with each changed player's record put in its place (the rest, a part
// record at the end among it, byte for byte as read).
std::string players_to_write();
// The players written: the file as read is now `bytes`.
void note_players_saved(const std::string& bytes);

// True when the configuration, the player table or the monster table differs from its copy.
bool unsaved_changes();

// The copies back to a new run's; reset_state calls it.
void forget_saved_copies();

}  // namespace cfg
