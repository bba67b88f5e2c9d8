// The opening menu, the first menu of a visit: instructions, the player list, play,
// quit, mail and the status screen.
#pragma once

// The opening menu: I, L, P, Q, R, S, V.
[[noreturn]] void open_menu();
