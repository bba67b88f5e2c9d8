// The text of the king's ball, kingb_NN.txt, chosen by the caller's knighthoods.
#pragma once

#include <cstdio>

#include "records/game_text.h"

// Length in bytes of the open file `stream`; its position is left where it was.
long filesize(std::FILE* stream);

// The most the ball text may hold: its buffer has a terminating zero.
constexpr long kBallTextMax = static_cast<long>(kBallBufferSize) - 1;

// Reads the ball text for the caller's games_won into g.ball_buf (a DOS text file; a
// longer text is cut at kBallTextMax). A missing file: "cannot open %s" to the caller,
// ten seconds, exit code 1.
int open_ball();
