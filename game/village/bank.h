// The Village Bank for gold (village key B): deposits, withdrawals and gold sent to
// another player's bank account, with a notice in his mail. The city bank for dollars is
// in cities/city_bank.h; both share core/bank_counter.h.
#pragma once

// The Village Bank's menu until R.
void bank_();

// Village Bank S: gold from the caller's bank account into the chosen player's bank
// account, with the gold notice in his mail. An amount of 0 ends it with nothing moved.
void send_gold();
