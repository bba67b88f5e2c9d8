// Registering a caller who is not on the player list: the alias, its colour and the
// gender.
#pragma once

#include <string>

// The registration dialogue: refuses a full table, asks whether he wants to play, then
// for an alias that is free and fits, and the gender; fills record g.cur_user. Declining
// ends the program with exit code 1 and nothing written.
int new_user();
// Fills record g.cur_user with a new player's defaults and counts him.
int int_dbase(const std::string& alias, const std::string& gender);
// Asks until the caller accepts an alias that is free (in the table as loaded) and fits.
std::string ask_alias();
// The refusal of a caller when the player table is full: exit code 1, nothing written.
[[noreturn]] void refuse_full_table();
// 1 (after telling the caller) when another player bears `alias`, colours and case aside.
int aliasget(const std::string& alias);

// The longest alias a caller may type (the field holds 24 characters and the "~!"
// prefix must fit with them).
constexpr int kMaxTypedAlias = 22;
