/*
 * Passes the text unchanged to the door layer's local console note.
 */
#include "game/local_note.h"

#include "door/sysop_notes.h"

void local_note(std::string_view text) { local_console_note(text); }
