// The armor shop (village key A) and the weapon shop (W): fifteen items each, named in
// the configuration, sold only as upgrades with the old item taken in part exchange for
// half its price. An item's number is also its strength in combat.
#pragma once

#include <string>

// The price in gold of item number `num` (the same list in both shops): 500 for item 1,
// 125,000, 500,000 and 1,000,000 for items 13 to 15, and for the others 3500 times the
// previous item's number plus half the previous price; 0 for numbers of 0 and below.
long price_of(int num);

// Puts the name of armor (weapon) number 1 to 15 into the first argument; any other
// number leaves it as it was. Always 0.
int armor_table(std::string& armor_, int armor_num);
int weapon_table(std::string& weapon_, int weapon_num);

// One visit to the armor shop (weapon shop) for the caller: the list until a better item
// is chosen or 16 leaves, then the offer, and the purchase when he says Y and carries
// enough gold (the bank's gold does not count).
void armor_fun();
void weapons_();
