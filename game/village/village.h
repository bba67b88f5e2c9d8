// The village: entering it and its main menu.
#pragma once

// The checks on entering the village, then its menu until the program ends; returns
// only for a player killed today.
void playgame();
