/*
 * Defines the shared game state and the resets that return it and the layers beneath to their
 * start.
 */
#include "game/core/state.h"

#include "console/ui.h"
#include "door/exit.h"
#include "door/state.h"
#include "ems/driver.h"
#include "ems/emssubr.h"

GameState g;

void reset_game_state() { g = GameState{}; }

void reset_program_state() {
  reset_game_state();
  ems_state_reset();
  ems_driver_reset();
  reset_door_state();
  reset_exit_routines();
  UIReset();
}
