// The ranked player list on the caller's screen (opening menu L, village Y).
#pragma once

// Shows the list with a "<more>" pause after every 16 rows, then waits for a key.
int data_read();
