/*
 * Holds the single GameState; a reset replaces every field with its default.
 */
#include "game/state.h"

GameState g;

void reset_game_state() { g = GameState{}; }
