// The two bulletins of the board: the ranked player list with ANSI colours and plain.
//
// They are DOS text files rewritten whole at every exit: the list is written to a stream
// in memory, then its line ends become CR LF and the file is replaced atomically.
#pragma once

#include <string>

// Writes the ranked list to g.stream with putfcol: ANSI when g.ansi is set, else plain.
void data_list();

// One bulletin of the exit handler: data_list (ANSI or plain by g.ansi) into memory, and
// the file at `path` replaced by it. When the file cannot be written: "cannot open file"
// to the caller and exit code 1.
void write_bulletin(const std::string& path);
