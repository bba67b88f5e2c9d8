// The eight field inputs. Each line is bounded by what is left of its field, so a text
// always fits with its terminating zero; the fields of several lines keep room for the
// line feeds still to come, so the person's story always has its five lines and the answer
// its two. Numbers are read as text and stored only when they fit their field.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/conio.h"
#include "questry/keyboard.h"
#include "questry/line_input.h"
#include "questry/questry.h"
#include "questry/window_text.h"
#include "records/field.h"

namespace {

constexpr int kBlack = 0, kBlue = 1, kWhite = 15;
constexpr size_t kNumberChars = 20;

gameitem& record() { return q.game.at(static_cast<size_t>(q.gameitm_)); }

// The title row, centred by leading spaces, and a cleared input area that takes the input.
void titled(const std::string& title) {
  clear_window(1, 18, 80, 18, kWhite, kBlue);
  put_text(std::string((80 - title.size()) / 2, ' ') + title);
  clear_window(1, 19, 80, 23, kWhite, kBlack);
}

// One line straight into a field of N bytes.
template <size_t N>
void one_line(char (&field)[N], const std::string& title) {
  titled(title);
  copy_field(field, get_line(N - 1));
}

// Exactly `count` lines, each shown with ">" and stored with a line feed.
template <size_t N>
void lines_into(char (&field)[N], size_t count, const std::string& title) {
  titled(title);
  std::string text;
  for (size_t k = 0; k < count; ++k) {
    put_text(">");
    const size_t feeds_to_come = count - k;  // this line's and those of the lines after it
    text += get_line(N - 1 - text.size() - feeds_to_come);
    text += '\n';
  }
  copy_field(field, text);
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Whole text as a 16-bit whole number.
bool parse_amount(std::string_view text, int16_t& out) {
  const std::string s(trimmed(text));
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(s.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < INT16_MIN || v > INT16_MAX) return false;
  out = static_cast<int16_t>(v);
  return true;
}

// The most dollars a player can hold (the player editor's limit): a dearer item could
// never be bought.
constexpr double kMostPrice = 2000000.0;

// Whole text as a price from 0 to kMostPrice. Below zero the game would pay the caller for
// what he buys.
bool parse_cost(std::string_view text, float& out) {
  const std::string s(trimmed(text));
  if (s.empty()) return false;
  char* end = nullptr;
  const double v = std::strtod(s.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v) || v < 0.0 || v > kMostPrice) return false;
  out = v == 0.0 ? 0.0f : static_cast<float>(v);  // "-0" is stored as 0: no "-0.00" shown
  return true;
}

// Asks with `prompt` until the answer parses or is empty (which keeps the field).
template <class T>
void number_into(T& field, const char* prompt, bool (*parse)(std::string_view, T&),
                 const char* hint) {
  for (;;) {
    put_text(prompt);
    const std::string answer = get_line(kNumberChars);
    if (trimmed(answer).empty() || parse(answer, field)) return;
    put_text(hint);
  }
}

}  // namespace

void enter_place() { one_line(record().placename, "Enter Place name"); }

void item_thei() { one_line(record().item_their, "Enter a item there"); }

void bring_name() { one_line(record().helpname, "Enter name of person to bring item to."); }

void story_line() {
  char(&field)[400] = record().placedes;
  titled("Enter story line of Place");
  std::string text;
  for (int k = 0; k < 5; ++k) {
    // Room for this line and, unless it holds the "$", its line feed.
    if (text.size() + 1 > sizeof field - 1) break;
    put_text(">");
    const std::string line = get_line(sizeof field - 1 - text.size() - 1);
    text += line;
    if (line.find('$') != std::string::npos) break;  // the game prints the price right here
    text += '\n';
  }
  copy_field(field, text);
}

void bring_item() {
  lines_into(record().helpdes, 5, "Enter story line of person to bring item to.");
}

void question() {
  lines_into(record().helpawnser, 2, "Enter anwser to your question when you bring item");
}

void amount_item() {
  number_into(record().item_amount, "\nEnter amount of item there. >", parse_amount,
              "A whole number from -32768 to 32767, please.");
}

void cost_item() {
  number_into(record().amt_item, "\nEnter cost of item there. >", parse_cost,
              "A price from 0 to 2000000, such as 12.50, please.");
}
