// The city bank for dollars, reached by cab in the cities: deposits, withdrawals and
// dollars sent to another player's money on hand, with a notice in his mail.
#pragma once

// The city bank's menu until R; its title says whether this is the New York bank itself.
void cty_bank();

// City bank S: dollars from the caller's city bank into the chosen player's money on
// hand, with the city-money notice in his mail (0.00 included).
void send_money();
// Appends the city-money notice for `code` dollars from the caller to player `account`.
void send_money_message(float code, int account);
