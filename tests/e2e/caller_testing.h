// What the end-to-end tests share on the caller's side: the door's ANSI query, its menu
// prompt, and playing the registration of a new caller.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/zorv_run.h"

const std::string kQuery = "\x1b[6n\b \b\b \b\b \b\b \b";
const std::string kMenu = "selection ? >";  // "Enter" has a colour of its own

// Plays the registration of a new caller up to the opening menu, answering each prompt
// only once it has shown. `enter` is the caller's Enter key.
inline void register_caller(int in, int out, std::string& got, const std::string& alias,
                            const std::string& enter) {
  size_t from = got.size();
  send_all(in, "  ");  // past the opening screen, and the key a new caller is asked for
  ASSERT_TRUE(read_until(out, got, "Do you want to play y/n >", 10, from)) << got;
  send_all(in, "y");
  ASSERT_TRUE(read_until(out, got, "Enter an alias to use for the game >", 10, from)) << got;
  send_all(in, alias + enter);
  ASSERT_TRUE(read_until(out, got, "Is this what you want ? Y/N >", 10, from)) << got;
  send_all(in, "y");
  ASSERT_TRUE(read_until(out, got, "M/F", 10, from)) << got;
  send_all(in, "m");
  ASSERT_TRUE(read_until(out, got, kMenu, 10, from)) << got;
}

// Answers the ANSI query as a caller's terminal does and waits for the opening screen.
inline void answer_ansi(int in, int out, std::string& got) {
  ASSERT_TRUE(read_until(out, got, kQuery)) << got;
  send_all(in, "\x1b[24;80R");
  ASSERT_TRUE(read_until(out, got, "ZORV ")) << got;
}
