// The motel across the street from each city's airport: renting a room to sleep in, and
// the register, whose desk clerk hands out the key to a sleeper's room for a price.
//
// A room is the pair (city, room number 1 to 200); it is taken while any player record
// holds that pair, the sleeper killed in it included, until he wakes.
#pragma once

#include "game/core/place.h"

// The motel desk: get a room, ask to see the register, or return. Always 0.
int motel();

// Rents a room for level x 200 dollars; once the caller has one the program ends.
int get_room();

// Shows the register (the price `amt_` has been paid) and lets the caller open a room:
// 1 when the visit is over (a fight took place, or nobody was listed and `amt_` was
// given back), 0 when the room was empty, refused, or the caller did not attack.
int see_register(float amt_);

// The index of the first record whose `hotel` is `rn` in city `place`; -1 for none.
int room_number(int rn, Place place);

// 1 when any record, the caller's included, holds room `room_num` in the caller's city.
int check_room(int room_num);
