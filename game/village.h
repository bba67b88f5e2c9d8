// The village: entering it and its main menu.
#pragma once

void playgame();

// One key of the village menu; false when the key has no action.
bool village_key(int key);
