// What a node does each time its caller comes back to a menu while several callers play at
// once: his record is saved (so a node that is killed loses at most what he did since), and
// at the prompt he is told what other callers sent him meanwhile.
#pragma once

// Before a menu draws itself: the caller's record saved when it changed.
void at_menu_return();

// After a menu has drawn itself and its prompt, before its key is read.
void at_menu_prompt();
