// Game strings with colour codes: a '~' and one character set a colour; the character
// 0x8E stands for the newest knight's name. putscol prints to the caller, putfcol writes
// to the open file g.stream (ANSI sequences when g.ansi is set, nothing otherwise).
#pragma once

#include <string>

// Prints `newline` line breaks, then the string; pads to `blank` printed characters when
// non-zero; pauses with "<More>" every 21 line feeds; always leaves colour 2.
int putscol(const std::string& string, int newline, int blank);
int putfcol(const std::string& string, int newline, int blank);

// The PC colour of a colour code character, or -1 when it is not one.
int colour_code(char code);

// The PC colour a colour code draws in the bulletin files, or -1 when it is not one
// (the same as on the screen but for ~7, light grey in files).
int file_colour_code(char code);

// Number of characters colour codes add without taking screen width (two per '~').
int mk_blank(const std::string& string);

// The text with every colour code removed.
std::string strip_colour_codes(const std::string& string);
