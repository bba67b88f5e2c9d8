// Village D (the news menu) and * (the player directory).
#pragma once

// Today's or yesterday's news, as the caller chooses; then a key.
int d_news();

// Every player by number; the status screen of the one chosen. Looking changes nothing:
// neither his record nor who the caller is.
void look_stats();
