// The hills outside the village: the monster fights, the healer, and the caves where
// three people of the caller's level each want one item and the Golden Gate opens only
// with the level's key.
//
// A level's quest is four story-line records: 4L - 3, 4L - 2 and 4L - 1 are the people,
// in the order the caves show them, and 4L the key with the gate. The record's seen_2 to
// seen_5 mark the steps done; behind the opened gate lies the level's jewel (the
// Vaelbrand on level 12).
#pragma once

// The hills menu: (G)o further in the hills, (R)eturn to the village, (H)eal, (L)ook
// for jewel. Returns on R.
int hills();

// The caves and the Golden Gate: the greetings of the steps done, then the person (or
// the gate) of the next step, who takes the item (or key) of the caller's level. A story
// set without the level's four records: a short message, nothing changes.
int jewel();
