// One copy of the game at a time: the exclusive lock on the game directory.
//
// zorv takes it before it reads the player file and keeps it until its exit handler has
// written everything; the kernel drops it when the process ends, so a crash never leaves
// a stale lock. A caller who finds the game in use on another node is told so and goes
// back to the board; nothing is read or written for him.
#pragma once

// Takes the lock on the game directory of g.conf, or ends the program: exit code 0 with
// a message to the caller when another copy holds it, exit code 1 with a start-up error
// line (standard error) and a line to the caller when the lock file cannot be made.
// With several callers at once it claims the node's slot instead (game/world/node_start.h).
void take_game_lock();

// Gives the lock back (nothing when it is not held).
void release_game_lock();

// True while this program holds the lock.
bool game_lock_held();
