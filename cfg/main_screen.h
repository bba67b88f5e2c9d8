// The main screen of zorvcfg: twelve rows, seven settings of zorv.cfg, the four editors
// and "Ouit and save".
#pragma once

namespace cfg {

// The main screen loop; returns when Enter on the last row has saved zorv.cfg (a save that
// fails is told, and the loop goes on with the settings kept), or when Esc leaves without
// saving (asked Y/N first when a setting was changed).
void print_dat();

// The setting rows: each asks for its value in the prompt area and stores it in
// state.conf. A number entry takes digits only; one out of its range is refused with a
// message and the old value kept.
void zorv_drop_ans();
void zorv_drop_txt();
void maxuser();
void maxfights();
void money_amt();
void zorv_path();
void max_days();

// The ranges the number rows keep.
constexpr long kMaxUsersLow = 1, kMaxUsersHigh = 99;
constexpr long kStartMoneyLow = 0, kStartMoneyHigh = 99999;
constexpr long kMaxDaysLow = 1, kMaxDaysHigh = 99;

}  // namespace cfg
