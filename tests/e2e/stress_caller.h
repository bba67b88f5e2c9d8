// One scripted caller of the stress runs: a visit of the real zorv on a pair of pipes, played
// as a random walk through the game. The caller reads the screen and answers each prompt it
// knows once it has shown (the village, the bank, the hills, a fight, the shops, the pub and
// its talk wall, mail, the registration of a new name); a screen it does not know, once the
// game has gone quiet on it, gets one of a few harmless keys. A visit ends the way its plan
// says: the caller quits in the village, hangs up, or is cut off by SIGKILL.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

// How a visit is to end.
enum class VisitEnd { quit, hang_up, kill };

struct CallerPlan {
  std::string alias;  // typed when the game asks a new caller for one
  int players = 1;    // how many players the lists show at most, for picking a number
  int steps = 20;     // menu choices before the caller heads for the exit
  VisitEnd end = VisitEnd::quit;
  int end_at_step = 1000;  // for hang_up and kill: the menu choice at which it happens
  bool measure_echo = false;
};

// What one visit did, as the caller saw it.
struct VisitTally {
  int menu_choices = 0;
  int transfers = 0;  // gold sends confirmed with an amount
  int fights = 0;     // attacks typed in a fight
  int kills = 0;      // "killed" shown after an attack
  int attacks_on_sleepers = 0;
  int mails = 0;
  int talks = 0;
  int stalls = 0;        // quiet screens answered with a harmless key
  bool refused = false;  // the game turned the caller away (full, in use, already on)
  bool reached_menu = false;
  std::vector<double> echo_us;  // key written to its echo read, one per digit typed
};

// Plays one visit on the game's input `to_door` and output `from_door` until the game ends
// or the plan's end comes. From `wind_down` on the caller heads for the exit; at
// `deadline` he hangs up wherever he is. `kill_node` is called for a VisitEnd::kill.
// The caller's pipes are left open; the visit's owner closes them.
class ScriptedCaller {
 public:
  ScriptedCaller(int to_door, int from_door, const CallerPlan& plan, std::mt19937& rng);
  template <typename Kill>
  VisitTally play(std::chrono::steady_clock::time_point wind_down,
                  std::chrono::steady_clock::time_point deadline, Kill kill_node) {
    wind_down_ = wind_down;
    while (step(deadline)) {
      if (plan_.end != VisitEnd::quit && tally_.menu_choices >= plan_.end_at_step) {
        if (plan_.end == VisitEnd::kill) kill_node();
        break;
      }
    }
    return tally_;
  }
  const std::string& screen_so_far() const { return all_; }

 private:
  // Reads what the game shows and answers it; false once the visit is over for the caller.
  bool step(std::chrono::steady_clock::time_point deadline);
  // Answers the prompt the text since the last key ends with; false when none is known.
  bool answer();
  // Notes what the screen says: a refusal, the menu it is, a kill.
  void note_screen();
  bool answer_start();
  bool answer_menu();
  bool answer_numbers();
  bool answer_writing();
  bool answer_question();
  std::string menu_key();
  std::string amount();
  void type(const std::string& keys);
  void type_measured(const std::string& digits);
  int pick(int below) { return static_cast<int>(rng_() % static_cast<unsigned>(below)); }

  int to_door_, from_door_;
  CallerPlan plan_;
  std::mt19937& rng_;
  VisitTally tally_;
  std::string raw_;      // the bytes since the last key
  std::string text_;     // the same without escape sequences
  std::string all_;      // the whole visit as text, for a failure's message
  std::string context_;  // the last menu recognised
  int mail_lines_ = -1;  // lines written into the message being written; -1: none open
  bool confirming_send_ = false;
  bool sending_ = false;
  int stall_ = 0;
  int quiet_ms_ = 1000;
  std::chrono::steady_clock::time_point wind_down_;
};
