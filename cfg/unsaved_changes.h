// What the sysop has changed in zorvcfg and not saved yet.
//
// The configuration is compared with the copy taken when zorv.cfg was read or last written,
// the player table with the bytes of userbase.dat as the editor read them. So the main
// screen knows whether leaving without saving loses anything, and the player editor writes
// back only the records that changed, every other byte of the file as it was.
#pragma once

#include <string>

namespace cfg {

// state.conf is what zorv.cfg holds now (it was read or written just now).
void note_config_saved();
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

}  // namespace cfg
