// The streets of the modern cities: the places of the story set along them, the shops
// inside, and the book store at the end of every street.
//
// Record b of the story set stands on the street of city (b mod 5) + 1, so a city's
// places are b, b + 5, b + 10, ... Record 0 is the bulk item (grenades, up to five held);
// for level L, records 4L - 3 to 4L - 1 are the three quest items (slots 1 to 3) and 4L
// the key to the Golden Gate (slot 4).
#pragma once

// The most bulk items a player holds.
constexpr int kMostBulkItems = 5;

// The slot (0 to 4) and the level (1 to 12) of story-line record `b`; record 0 is slot
// 0 of level 1.
struct ItemRole {
  int slot;
  int level;
};
ItemRole item_role(int b);

// Walks the street of the city in place_in, place by place; returns when the caller
// turns back or reaches the dead end (after the book store, for a caller without the
// book). A start past the story set is the dead end at once. Always 0.
int keep_walking();
// The inside of the place of record `i`; `a` is i + 1, its element in the expanded-memory
// table. Always 0.
int go_inside(int i, int a);
// Buying the item of the place of record `i` (`z` = i + 1). An amount of 0 or below of
// the bulk item buys nothing. Always 0.
int buy_item(int i, int z);
// The book store's offer of the book of key pictures for level x $200. Always 0.
int book_store();
