#include "game/state.h"

#include "records/field.h"

GameState g;

void reset_game_state() { g = GameState{}; }

user_base& user_rec(int i) { return g.user[static_cast<size_t>(i)]; }
