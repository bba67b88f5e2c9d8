// The player file userbase.dat and the player table: loading, finding the caller,
// registration (game/core/registration.h), removal, the new-day reset and who was on today.
#pragma once

#include <string>
#include <string_view>

// Loads the player file into the table and finds the caller, registering him when he is
// not there; sets g.cur_user and g.user_cnt.
void openfile();
// Puts every whole record of the player file's bytes into the table; sets g.user_cnt.
void user_read(const std::string& bytes);
// Rewrites the player file from the table, atomically; a failure ends with exit code 1.
void user_write();
// Removes player `i`; the later players move down one index.
int del_user(int i);
// The new-day reset of the caller's record.
void reset_user();
// Shows who was on today from the daily log.
int u_log();

// Index of the first record whose name equals `name` ignoring case, or g.user_cnt. A
// record keeps the first 24 characters of a longer board name, and those are compared.
int find_player(const std::string& name);
// True when the stored `name` field text is the board's name `name` as it was stored.
bool same_player_name(std::string_view stored, const std::string& name);
