// Registering a caller who is not on the player list: the alias, its colour and the
// gender.
#pragma once

// The registration dialogue: refuses a full table, asks whether he wants to play, then
// for an alias that is free and fits, and the gender; fills record g.cur_user. Declining
// ends the program with exit code 1 and nothing written.
int new_user();

// The longest alias a caller may type (the field holds 24 characters and the "~!"
// prefix must fit with them).
constexpr int kMaxTypedAlias = 22;
