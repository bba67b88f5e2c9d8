/*
 * Holds the door's state; a reset unhooks ui.backend before the screen it points to is destroyed.
 */
#include "door/state.h"

#include "console/ui.h"

DoorState td;

void reset_door_state() {
  if (td.resources.backend && ui.backend == td.resources.backend.get()) ui.backend = nullptr;
  td = DoorState{};
}
