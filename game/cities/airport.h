// The airport of each modern city: flights between the five cities, the motel, a look
// around the benches for sleepers to attack, and a bench to sleep on.
#pragma once

// The airport of the caller's city (`place_in`); wakes a player who slept in a room or on
// a bench here, and returns when he goes back to the cab (G). Always 0.
int air_port();
