// The sysop tools' wait for a key on the local console, which an end signal also ends.
//
// zorvcfg and questry block for a key only here. The wait polls the keyboard's descriptor
// (ui.backend->input_fd()) beside the end signals' self-pipe (console/end_signals.h), so a
// signal that lands after the wait last looked at the note and before it blocks still
// wakes it at once. What then happens is each tool's own: both end the run in order.
#pragma once

namespace console {

// Why wait_for_key returned.
enum class KeyWait {
  kKey,         // conio's getch will not wait: a key is there
  kEndSignal,   // an end signal has come (end_signal() says which); it wins over keys
  kNoKeyboard,  // the backend has no descriptor to wait on (a script that has run out)
  kHungUp,      // the keyboard's descriptor has hung up and no key is left
};

// Blocks until a key is there, an end signal has come (also before the call), or no key
// can come any more. conio::kbhit is its look for keys, so a screen that has changed is
// drawn before the wait.
KeyWait wait_for_key();

}  // namespace console
