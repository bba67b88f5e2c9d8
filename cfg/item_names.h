// The armor and weapon lists: the names of the fifteen armors and fifteen weapons that
// the shops sell, kept in zorv.cfg.
#pragma once

namespace cfg {

// The armor list (row 9 of the main screen) and the weapon list (row 10).
void conf_armor();
void conf_weapons();

// A new name for armor (`code` 0) or weapon (1) number `armor_num` + 1; an empty entry
// keeps the old name.
void change_armor(int armor_num, int code);

}  // namespace cfg
