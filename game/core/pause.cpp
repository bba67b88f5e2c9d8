/*
 * Shows the prompt, then waits for a key and drops it.
 */
#include "game/core/pause.h"

#include "door/door.h"
#include "game/core/colour_text.h"

void press_any_key(int newline) {
  putscol("~&Press any key to continue", newline, 0);
  TDGetch();
}
