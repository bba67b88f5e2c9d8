/*
 * Runs the village pub, where a player buys ale or steak for a bonus and plays darts against Babs
 * for gold. Both dishes go through one routine driven by a table of texts and pointers to session
 * fields, and both dart players share one toss routine in the same way. Serving counts, bonuses,
 * scores and the number of games stay in the session state between menu choices, while gold is
 * taken from or added to the player's record. A match settles the wager first, throws in rounds,
 * pays out and then marks both scores for a restart.
 */
#include "game/village/pub.h"

#include <cstdint>
#include <string>

#include "door/door.h"
#include "game/board/news.h"
#include "game/board/talk_wall.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/gold.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/random.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/world/node_place.h"
#include "records/field.h"

namespace {

// What Babs brings and how the caller feels: "%ld" in `brings` is the price, "%d" in
// `effect` or `effect2` the bonus.
struct Serving {
  const char* brings;
  const char* feel;
  const char* effect;   // in yellow
  const char* effect2;  // in yellow after `effect`, or null
};

// Ale or steak: the same three servings with their own texts, counter and bonus.
struct Dish {
  const char* too_poor;
  bool too_poor_prompt;  // "Press any key" after the refusal (steak), or a bare key (ale)
  Serving first, second, third;
  // Pointers to members let order() work on either dish's fields without knowing which dish it
  // serves.
  int GameState::*count;
  int GameState::*bonus;
  bool news_when_done;  // the third serving makes the news (ale)
};

const Dish kAle = {
    "\n\nYou don't have enough gold to buy ale.",
    false,
    {"\n\nBabs brings you a pitcher of ale you give Babs %ld gold pieces.",
     "\nYou sit there for about an hour and drink your ale. You feel great.",
     "\n\nYour weapon power goes up %d for this time on only.", nullptr},
    {"\n\nBabs brings you a second pitcher of ale. You give Babs %ld gold pieces.",
     "\nYou sit there for about an hour and drink your ale. You feel a little faint.",
     "\n\nI guess you drank a little too much.", "\nYour weapon power goes down %d. "},
    {"\n\nBabs brings you a third pitcher of ale. You give Babs %ld gold pieces",
     "\nYou sit there for about an hour and drink your ale. You feel drunk.",
     "\n\nYou are not going to be any good for the rest of the day.", nullptr},
    &GameState::ale,
    &GameState::extra,
    true,
};

const Dish kSteak = {
    "\n\nYou don't have enough gold to buy a steak.",
    true,
    {"\n\nBabs brings you a steak dinner. You give Babs %ld gold pieces.",
     "\nYou sit there for about an hour and eat your steak. You feel great.",
     "\n\nYour armor power goes up %d for this time on only.", nullptr},
    {"\n\nBabs brings you a second steak dinner. You give Babs %ld gold pieces.",
     "\nYou sit there for about an hour and eat your steak. You feel a little stuffed.",
     "\n\nI guess you ate a little too much.", "\nYour armor power goes down %d "},
    {"\n\nBabs brings you a third steak dinner. You give Babs %ld gold pieces.",
     "\nYou sit there for about an hour and eat your steak. You feel sick.",
     "\n\nYou are not going to be any good for the rest of the day.", nullptr},
    &GameState::steak,
    &GameState::extra1,
    false,
};

constexpr std::int32_t kMaxBet = 500;
constexpr int kWinningScore = 21;
constexpr int kMaxGames = 3;

// Takes the price without checking it, so the caller must have made sure that the purse covers it;
// the gold is unsigned and would wrap. Texts without a "%d" ignore the bonus passed to them.
void serve(const Serving& s, long price, int bonus) {
  TDPrintf(s.brings, price);
  TDPuts(s.feel);
  set_colour(kYellow);
  TDPrintf(s.effect, bonus);
  if (s.effect2) TDPrintf(s.effect2, bonus);
  set_colour(kGreen);
  cur().money -= static_cast<std::uint32_t>(price);
}

// One serving of `dish`: the counter runs 0, 1, 2 and the third ends the program.
void order(const Dish& dish) {
  // On level 4 a serving costs 1000 gold and the bonus is 4.
  const long price = g.level_ * 250L;
  const int bonus = g.level_;
  TDClrScr();
  if (!can_pay(cur().money, static_cast<std::uint32_t>(price))) {
    set_colour(kCyan);
    TDPuts(dish.too_poor);
    set_colour(kGreen);
    if (dish.too_poor_prompt)
      press_any_key(2);
    else
      TDGetch();
    return;
  }
  int& count = g.*dish.count;
  if (count == 2) {
    serve(dish.third, price, bonus);
    // Reset here because nothing after end_program() runs; the news has to be written before it
    // for the same reason.
    count = 0;
    if (dish.news_when_done) {
      write_news(alias_of(cur()) + " ~2got drunk and had to sleep it off.\n");
      write_news("~2Maybe " + alias_of(cur()) + " ~2won't drink so much next time!\n");
    }
    // There is no key prompt on this path, so the delay gives the caller time to read.
    TDDelay(5000);
    end_program(0);
  }
  if (count == 1) {
    serve(dish.second, price, bonus);
    // The second serving takes back what the first gave and goes no lower: on level 4 the bonus
    // goes from 4 to 0, not to -4.
    g.*dish.bonus = 0;
    count = 2;
  } else {
    serve(dish.first, price, bonus);
    g.*dish.bonus = bonus;
    count = 1;
  }
  press_any_key(2);
}

// The wager: at most the gold on hand (a negative one counts as more), then at most 500.
std::uint32_t ask_wager() {
  TDPuts("\nShe replies, \"Yes I am on break now. How much do you want to play for?\" ->");
  const std::int32_t typed = get_long();
  std::uint32_t wager = static_cast<std::uint32_t>(typed);
  // With 300 gold on hand, a wager of 400 becomes 300.
  if (!can_pay(cur().money, typed)) {
    wager = cur().money;
    TDPrintf("\n%ld gold pieces is all you have. You will play for that.",
             static_cast<long>(wager));
  }
  // can_pay() serves here as a plain test for a wager of 500 or less. The purse was checked
  // before, so a wager cut to 500 is still covered: with 900 on hand, 800 is cut to 500.
  if (can_pay(static_cast<std::uint32_t>(kMaxBet), wager)) {
    TDPrintf("\n\nBabs replies, \"%ld gold pieces is fine. We will play for that.\"",
             static_cast<long>(wager));
    TDPuts("\nBabs says, \"The first one to reach 21 points wins.\"");
    return wager;
  }
  TDPrintf("\n\nBabs says, \"OH NO!  %ld is way too much.\"", static_cast<long>(wager));
  putscol("\n~&=The max bet the house will allow is 500 gold pieces. We will play for that.", 1, 0);
  TDPuts("\n\nBabs replies, \"the first one to reach 21 points wins\"");
  return kMaxBet;
}

// The coin: true when the caller throws first.
bool caller_first() {
  const bool first = draw_rand() % 2 == 1;
  TDPuts("\n\nYou flip a coin to see who will go first. ");
  putscol(first ? "~!You win." : "~&Babs wins.", 0, 0);
  press_any_key(2);
  return first;
}

void babs_turn() {
  TDClrScr();
  g.babs_points = babs_toss(g.your_points);
}

void your_turn() {
  TDClrScr();
  g.your_points = your_toss(g.babs_points);
}

// The higher score wins and a tie goes to Babs. Subtracting the wager cannot wrap, since
// ask_wager() kept it within the gold on hand and the match spends none.
void pay_out(std::uint32_t wager) {
  const std::string amount = std::to_string(wager);
  if (g.babs_points < g.your_points) {
    putscol("~=You win. Babs pays you ", 1, 0);
    TDPuts(amount.c_str());
    putscol(" ~=gold pieces.", 0, 0);
    add_gold(cur().money, wager);
    write_news(alias_of(cur()) + " ~=beats Babs at darts for " + amount + " gold pieces.\n");
  } else {
    putscol("~&Babs win. You pay her ", 1, 0);
    TDPuts(amount.c_str());
    putscol(" ~&gold pieces.", 0, 0);
    cur().money -= wager;
    write_news("~=Babs beats " + alias_of(cur()) + " ~=at darts for " + amount + " gold pieces.\n");
  }
}

// The texts of one side's toss.
struct Thrower {
  const char* tosses;
  const char* misses;
  const char* bulls_eye;
  const char* hits;
  // The flag that makes this side's next toss start from zero.
  int GameState::*restart;
};

const Thrower kBabs = {
    "~!Babs tosses the dart at the dart board.", "~!Babs missess the board completely.",
    "~!Babs hits the bull's eye for ~=5 points.", "~!Babs hits the board for ", &GameState::game_};
const Thrower kCaller = {
    "~!You toss the dart at the dart board.", "~!You miss the board completely.",
    "~!You hit the bull's eye for ~=5 points.", "~!You hit the board for ", &GameState::game_1};

// One toss: `score` is the side's score so far, `other` the other side's; `babs` tells
// which of them the score line shows first. Returns the side's new score.
int toss(const Thrower& t, int score, int other, bool babs) {
  // The old score stays in the session state after a match and is dropped only here. Clearing the
  // flag at once lets the later tosses of the match add up.
  if (g.*t.restart) score = 0;
  g.*t.restart = 0;
  // The draw, 0 to 5, is also the number of points: 0 misses and 5 is the bull's eye. Four tosses
  // give at most 20, so reaching 21 takes at least five.
  const int throw_ = draw_rand() % 6;
  putscol(t.tosses, 5, 0);
  if (throw_ == 0) {
    putscol(t.misses, 1, 0);
  } else if (throw_ == 5) {
    putscol(t.bulls_eye, 1, 0);
  } else {
    putscol(t.hits, 1, 0);
    TDPrintf("%d", throw_);
    putscol(" ~!points.", 0, 0);
  }
  score += throw_;
  putscol("~!Your points ", 5, 0);
  TDPrintf("%d", babs ? other : score);
  putscol("~!Babs points ", 1, 0);
  TDPrintf("%d", babs ? score : other);
  press_any_key(2);
  return score;
}

// The keys the pub's picture shows (spoken: their labels in the accessible mode).
const std::initializer_list<MenuRow> kPubMenu = {
    {'D', spoken("Drink a pitcher of ale"), drink_ale},
    {'E', spoken("Eat a steak dinner"), eat_steak},
    {'P', spoken("Play darts with Babs"), play_darts},
    {'R', spoken("Return to the village"), nullptr, true},
    {'T', spoken("Talk wall: read what folk are saying"), [] { read_talk(); }},
};

void show_pub() {
  set_node_place("in the pub");
  show_screen("zorvbar");
  draw_rows(kPubMenu);
  draw_prompt(1);
}

}  // namespace

void pub() { run_menu(show_pub, kPubMenu); }

void drink_ale() { order(kAle); }

void eat_steak() { order(kSteak); }

// Plays one whole match. The order matters: the wager is fixed before the coin and the throws, and
// the game is counted only after the payout, so a fourth match in the session is refused.
void play_darts() {
  TDClrScr();
  TDPuts("\n\nYou ask Babs if she wants to play darts.");
  if (g.games >= kMaxGames) {
    TDPuts("\nShe replies, \"My break is over. I can't play now. Maybe tommorow.\"");
    press_any_key(2);
    return;
  }
  const std::uint32_t wager = ask_wager();
  const bool first = caller_first();
  // The scores are tested after a round because, until the first tosses restart them, they may
  // still hold the last match's result, which would end a new match at once. Both sides throw in
  // each round, so the one who goes second still answers a score of 21.
  do {
    if (first) {
      your_turn();
      babs_turn();
    } else {
      babs_turn();
      your_turn();
    }
  } while (g.babs_points < kWinningScore && g.your_points < kWinningScore);
  pay_out(wager);
  // Both sides start the next match from zero.
  g.game_ = g.game_1 = 1;
  ++g.games;
  press_any_key(2);
}

// Returns the new score without storing it; babs_turn() does that. The restart flag, however, is
// cleared by the call itself.
int babs_toss(int your_points) { return toss(kBabs, g.babs_points, your_points, true); }

int your_toss(int babs_points) { return toss(kCaller, g.your_points, babs_points, false); }
