// The two banks: the Village Bank for gold (village key B) and the city bank for dollars
// (reached by cab in the cities). Each deposits, withdraws and sends money to another
// player; a transfer leaves a notice in the receiver's mail.
#pragma once

// The Village Bank's menu until R.
void bank_();
// The city bank's menu until R; its title says whether this is the New York bank itself.
void cty_bank();
