#include "tests/e2e/stress_caller.h"

#include <poll.h>
#include <unistd.h>

#include <cstring>
#include <utility>

#include "testsupport/process.h"

namespace {

using Clock = std::chrono::steady_clock;

// How long a screen may stay quiet before the caller takes it as waiting for a key he has
// no answer for. Only a fallback: known prompts are answered as soon as they show. Longer
// than a short pause of the game, so few keys are typed ahead of what it shows.
constexpr int kQuietMs = 1000;
// Quiet screens in a row after which the caller gives up on the visit and hangs up: longer
// than the game's bounded wait for its lock.
constexpr int kMostStalls = 10;
// After answering the terminal query: the game reads on until a second passes without a
// byte, and a key typed then would only make it wait longer.
constexpr int kSettleMs = 2500;

// Drops ANSI escape sequences and control bytes but line breaks from `raw`.
std::string plain(const std::string& raw) {
  std::string out;
  for (size_t i = 0; i < raw.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(raw[i]);
    if (c == 0x1b) {
      if (i + 1 < raw.size() && raw[i + 1] == '[') {
        i += 2;
        while (i < raw.size() && !(raw[i] >= 0x40 && raw[i] <= 0x7e)) ++i;
      } else {
        ++i;
      }
    } else if (c >= 0x20 || c == '\n') {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string trimmed(const std::string& s) {
  size_t end = s.find_last_not_of(" \n\t");
  return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

bool ends_with(const std::string& s, const std::string& tail) {
  const std::string t = trimmed(s), want = trimmed(tail);
  return t.size() >= want.size() && t.compare(t.size() - want.size(), want.size(), want) == 0;
}

bool has(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

// The menus the caller tells apart, by a text each draws.
const std::pair<const char*, const char*> kMenuMarks[] = {
    {"The village square", "village"},  {"nstructions (P)lay", "opening"},
    {"Village Bank and Trust", "bank"}, {"o further in the hills", "hills"},
    {"un home to mama", "fight"},       {"The pub", "pub"},
    {"(J)ust some", "amount"},          {"(H)eal all", "heal"},
};

// The ends of lines after which the game waits for any key without saying so.
const char* const kPauses[] = {
    "in the bank.",       "to deposit.", "to withdraw.",  "more gold.",
    "more gold for you.", "go to sleep", "hit points",    "gold pieces!",
    "gold pieces.",       "in gold",     "point healed.", "ZORV opening",
    "ZORV one",           "ZORV two",    "ZORV three",    "<more>",
};

// A key chosen by weight from `keys`, each "K:weight".
std::string weighted(std::mt19937& rng, std::initializer_list<std::pair<const char*, int>> keys) {
  int total = 0;
  for (const auto& k : keys) total += k.second;
  int at = static_cast<int>(rng() % static_cast<unsigned>(total));
  for (const auto& k : keys) {
    if (at < k.second) return k.first;
    at -= k.second;
  }
  return keys.begin()->first;
}

}  // namespace

ScriptedCaller::ScriptedCaller(int to_door, int from_door, const CallerPlan& plan,
                               std::mt19937& rng)
    : to_door_(to_door), from_door_(from_door), plan_(plan), rng_(rng) {}

void ScriptedCaller::type(const std::string& keys) {
  if (all_.size() < (1u << 20)) all_ += "[typed " + std::to_string(keys.size()) + ": " + keys + "]";
  raw_.clear();
  text_.clear();
  send_all(to_door_, keys);
}

// Each digit is written alone and timed to its echo: the game echoes what is typed into a
// line it reads.
void ScriptedCaller::type_measured(const std::string& digits) {
  for (char d : digits) {
    raw_.clear();
    const auto start = Clock::now();
    send_all(to_door_, std::string(1, d));
    if (!read_until(from_door_, raw_, std::string(1, d), 5)) return;
    tally_.echo_us.push_back(
        std::chrono::duration<double, std::micro>(Clock::now() - start).count());
  }
}

std::string ScriptedCaller::amount() {
  const int kind = pick(10);
  if (kind == 0) return "0";
  if (kind < 7) return std::to_string(1 + pick(40));
  return std::to_string(50 + pick(2000));
}

std::string ScriptedCaller::menu_key() {
  ++tally_.menu_choices;
  const bool leaving = tally_.menu_choices > plan_.steps || Clock::now() >= wind_down_;
  if (context_ == "opening") return "p";
  if (context_ == "fight") {
    if (leaving || pick(8) == 0) return "r";
    ++tally_.fights;
    return "a";
  }
  if (context_ == "village") {
    if (leaving) return "q";
    const std::string k = weighted(rng_, {{"h", 26},
                                          {"b", 22},
                                          {"l", 10},
                                          {"s", 8},
                                          {"p", 8},
                                          {"a", 4},
                                          {"w", 4},
                                          {"r", 3},
                                          {"u", 3},
                                          {"v", 3},
                                          {"y", 3},
                                          {"*", 2},
                                          {"d", 2}});
    if (k == "l") ++tally_.attacks_on_sleepers;
    return k;
  }
  if (leaving) return "r";
  if (context_ == "bank") return weighted(rng_, {{"d", 30}, {"w", 30}, {"s", 30}, {"r", 10}});
  if (context_ == "amount") return pick(3) ? "j" : "a";
  if (context_ == "heal") return pick(2) ? "h" : "s";
  if (context_ == "hills") return weighted(rng_, {{"g", 60}, {"h", 15}, {"l", 10}, {"r", 15}});
  if (context_ == "pub")
    return weighted(rng_, {{"t", 40}, {"d", 15}, {"e", 15}, {"p", 10}, {"r", 20}});
  return "r";
}

void ScriptedCaller::note_screen() {
  const std::string& t = text_;
  if (has(t, "already playing") || has(t, "game is full") || has(t, "in use") ||
      has(t, "played on another node") || has(t, "maximum number playing"))
    tally_.refused = true;
  for (const auto& [mark, name] : kMenuMarks)
    if (has(t, mark)) context_ = name;
  if (has(t, "killed") && context_ == "fight") ++tally_.kills;
}

bool ScriptedCaller::answer_start() {
  const std::string& t = text_;
  if (has(raw_, "\x1b[6n")) {  // the ANSI query, answered as a caller's terminal does
    // The game reads on until its line has been quiet for a second after the answer.
    quiet_ms_ = kSettleMs;
    type("\x1b[24;80R");
    return true;
  }
  if (ends_with(t, "Enter an alias to use for the game >")) return type(plan_.alias + "\r"), true;
  if (ends_with(t, "Do you want to play y/n >")) return type("y"), true;
  if (ends_with(t, "Is this what you want ? Y/N >")) return type("y"), true;
  if (ends_with(t, "M/F") || ends_with(t, "M/F [M]>") || ends_with(t, "(M/F)"))
    return type(pick(2) ? "m" : "f"), true;
  return false;
}

bool ScriptedCaller::answer_menu() {
  const std::string& t = text_;
  if (ends_with(t, "selection ? >")) {
    tally_.reached_menu = true;
    mail_lines_ = -1;
    return type(menu_key()), true;
  }
  // A fight asks for its key under its choices, without the menu prompt.
  if (ends_with(t, "(U)se grenades") || ends_with(t, "un home to mama"))
    return type(menu_key()), true;
  // A choice between all and some, asked the same way.
  if (ends_with(t, "(J)ust some")) return type(pick(3) ? "j" : "a"), true;
  return false;
}

// The player to send gold or mail to, the shop's goods, an amount.
bool ScriptedCaller::answer_numbers() {
  const std::string& t = text_;
  if (has(t, "Enter number of the player")) {
    sending_ = has(t, "send gold");
    confirming_send_ = false;
    type(std::to_string(pick(plan_.players + 1)) + "\r");
    return true;
  }
  if (ends_with(t, "is this right y/n ->")) {
    confirming_send_ = sending_;
    if (!sending_) ++tally_.mails;
    return type("y"), true;
  }
  if (has(t, "Enter ") && (has(t, "Armor Number") || has(t, "Weapon Number")))
    return type(std::to_string(1 + pick(16)) + "\r"), true;
  if ((has(t, "mount") || has(t, "How much")) && (ends_with(t, "->") || ends_with(t, "?"))) {
    const std::string a = amount();
    if (confirming_send_ && a != "0") ++tally_.transfers;
    confirming_send_ = false;
    sending_ = false;
    raw_.clear();
    text_.clear();
    if (plan_.measure_echo)
      type_measured(a);
    else
      send_all(to_door_, a);
    return type("\r"), true;
  }
  return false;
}

// A line on the talk wall, the lines of a message.
bool ScriptedCaller::answer_writing() {
  const std::string& t = text_;
  if (has(t, "Enter your texts") && ends_with(t, ">")) {
    ++tally_.talks;
    return type("Greetings from " + plan_.alias + "\r"), true;
  }
  if (has(t, "Enter message here")) mail_lines_ = 0;
  if (mail_lines_ >= 0 && ends_with(t, "->")) {
    const bool more = mail_lines_ < 1 + pick(3);
    ++mail_lines_;
    if (!more) mail_lines_ = -1;
    return type(more ? "A line from " + plan_.alias + "\r" : "\r"), true;
  }
  return false;
}

// Yes or no, and the pauses for any key.
bool ScriptedCaller::answer_question() {
  const std::string& t = text_;
  if (ends_with(t, "Y/[N] ->") || ends_with(t, "Y/[N]->")) return type(pick(4) ? "y" : "n"), true;
  if (ends_with(t, "y/n ->") || ends_with(t, "Y/N ->") || ends_with(t, "y/n >") ||
      ends_with(t, "Y/N >") || ends_with(t, "(Y/N)"))
    return type(pick(4) ? "y" : "n"), true;
  if (ends_with(t, "<More>") || has(t, "ress any key") || has(t, "press a key") ||
      has(t, "Press a key"))
    return type(" "), true;
  for (const char* pause : kPauses)
    if (ends_with(t, pause)) return type(" "), true;
  if (has(t, "Message sent to") && !has(t, "->")) return type(" "), true;
  return false;
}

bool ScriptedCaller::answer() {
  note_screen();
  return answer_start() || answer_menu() || answer_numbers() || answer_writing() ||
         answer_question();
}

bool ScriptedCaller::step(Clock::time_point deadline) {
  if (Clock::now() >= deadline) return false;
  pollfd p{from_door_, POLLIN, 0};
  const int ready = poll(&p, 1, quiet_ms_);
  if (ready > 0) {
    char buf[65536];
    const ssize_t n = ::read(from_door_, buf, sizeof buf);
    if (n <= 0) return false;  // the game has ended
    const std::string bytes(buf, static_cast<size_t>(n));
    raw_ += bytes;
    const std::string more = plain(bytes);
    text_ += more;
    if (all_.size() < (1u << 20)) all_ += more;
    // The goodbye: the game pauses for the caller to read it and ends.
    if (has(text_, "This game has been running for")) return false;
    if (answer()) stall_ = 0;
    return true;
  }
  // Quiet: a prompt the caller has no answer for.
  quiet_ms_ = kQuietMs;
  if (answer()) return true;
  if (++stall_ > kMostStalls) return false;
  ++tally_.stalls;
  static const char* const kHarmless[] = {"\r", " ", "n", "r", "\r", "q"};
  if (all_.size() < (1u << 20)) all_ += "[quiet]";
  type(kHarmless[stall_ % 6]);
  return true;
}
