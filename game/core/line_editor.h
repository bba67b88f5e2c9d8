// The word-wrapping line editor of typed mail, and the short pause of the animations.
//
// A message is typed as a series of get_ln calls, one per line. When a line is full, the
// word being typed moves to the next line by itself; the editor keeps that word (and the
// rest of its state, g.editor) from one call to the next.
#pragma once

#include <string>

// Reads one line into `s`, which then ends with "\n" and holds at most rmargin - 1
// characters before it. Only printable characters are stored; backspace (8 or 127)
// removes one; other control keys are ignored. Returns -1 when the line ended with Enter
// or was broken at the margin without a space, 0 when a word was carried to the next line
// (the editor has then already shown "~!->" and that word).
int get_ln(int rmargin, std::string& s);

// Reads the last line of a text into `s` as get_ln does, but nothing moves on at the
// margin: a character past it beeps and is not taken, and only Enter ends the line
// (returns -1).
int get_last_ln(int rmargin, std::string& s);

// Takes the carried word off the screen (back onto the line's last space, then blanks)
// and ends `s` with a line feed where that space was.
void clr_eol(int curpos, int pos, int line_pos, std::string& s);

// The 1-based position of the last `To_find` in `string`; 0 when there is none.
int if_char(const std::string& string, char To_find);

// Forgets any carried word: the next get_ln starts an empty line.
void reset_line_editor();

// pause: the short wait between the steps of an animation (a few milliseconds). Named
// short_pause because the C library's pause() (wait for a signal) owns the plain name.
void short_pause();
