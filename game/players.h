// The player file userbase.dat and the player table: loading, finding the caller,
// registering a new player, removal, the new-day reset and who was on today.
#pragma once

#include <string>

void openfile();
void user_read(const std::string& bytes);
void user_write();
int new_user();
int int_dbase(const std::string& alias, const std::string& gender);
int aliasget(const std::string& alias);
int del_user(int i);
void reset_user();
int u_log();

// Index of the first record whose name equals `name` ignoring case, or g.user_cnt.
int find_player(const std::string& name);

// The longest alias a caller may type (the field holds 24 characters and the "~!"
// prefix must fit with them).
constexpr int kMaxTypedAlias = 22;
