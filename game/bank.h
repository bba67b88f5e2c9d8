// The two banks: the Village Bank for gold (village key B) and the city bank for dollars
// (reached by cab in the cities). Each deposits, withdraws and sends money to another
// player; a transfer leaves a notice in the receiver's mail.
#pragma once

// The Village Bank's menu until R.
void bank_();
// The city bank's menu until R; its title says whether this is the New York bank itself.
void cty_bank();

// Village Bank S: gold from the caller's bank account into the chosen player's bank
// account, with the gold notice in his mail. An amount of 0 ends it with nothing moved.
void send_gold();
// City bank S: dollars from the caller's city bank into the chosen player's money on
// hand, with the city-money notice in his mail (0.00 included).
void send_money();
// Appends the city-money notice for `code` dollars from the caller to player `account`.
void send_money_message(float code, int account);
