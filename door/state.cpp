#include "door/state.h"

DoorState td;

void reset_door_state() { td = DoorState{}; }
