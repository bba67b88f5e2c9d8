// The village pub (village key P), run by Babs: ale and steak give a bonus to weapon or
// armor power for the rest of the run, a third of either ends the visit; darts against
// Babs for up to 500 gold, three games a run; the talk wall.
#pragma once

// The pub's menu until R.
void pub();
// One pitcher of ale, one steak dinner: the first gives a bonus of the level, the second
// takes it away, the third ends the program (the player is saved).
void drink_ale();
void eat_steak();
// One darts game: the wager, the coin, the tosses until a score reaches 21, the winner.
void play_darts();
// One toss of Babs's (the player's); shows both scores and returns the side's new score.
int babs_toss(int your_points);
int your_toss(int babs_points);
