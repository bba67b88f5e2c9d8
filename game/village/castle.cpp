/*
 * Runs the castle: audiences with the king, who trades jewels for levels and the Vaelbrand for a
 * knighthood, and the rules of the knights' contest. The menu leads to king(), which picks one
 * speech from the caller's level, experience and what he carries, and only some of those speeches
 * change his record. Advancing touches both the record from cur() and the running game in g, whose
 * level, monsters and hit points must agree with it. The monsters are therefore loaded before the
 * record changes. Most functions here print and wait for keys as they go, so the order of screens
 * and pauses matters.
 */
#include "game/village/castle.h"

#include <cstdio>

#include "door/door.h"
#include "game/core/accessible.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/gold.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/hills/jewels.h"
#include "game/hills/monsters.h"
#include "game/village/king_ball.h"
#include "game/village/status_screen.h"
#include "game/world/node_place.h"
#include "records/field.h"
#include "records/game_text.h"

// Experience the king asks for before he completes the quest of level `num`: 2000 at level 1, 500
// * 2 * 7 = 7000 at level 2, and 500 * 12 * 37 = 222000 at level 12. A level of 0 or below needs
// none. The L suffixes keep the arithmetic in long.
long needed_exper(int num) {
  if (num <= 0) return 0;
  if (num == 1) return 2000;
  return 500L * num * (3L * num + 1);
}

// Takes the record one level up. From level 3 it gives 500 * 4 = 2000 gold and 1000 * 3 = 3000
// experience, and sets level 4 with 30 * 4 = 120 hit points. The jewel is used up here, so one
// jewel pays for one level. raise_level() works out the same gold and experience for the king's
// speech, so the two must be changed together. The running game's g.user_hp is left to the caller.
void raise_record(user_base& u) {
  // Kept because the rewards depend on the level before the raise, while u.level changes halfway
  // through.
  const int old_level = u.level;
  add_gold(u.money, static_cast<std::uint32_t>(500 * (old_level + 1)));
  u.jewel = 0;
  u.experience += 1000 * old_level;
  u.level = static_cast<int16_t>(old_level + 1);
  u.hitpt = static_cast<int16_t>(30 * u.level);
  u.seen_1 = u.seen_2 = u.seen_3 = u.seen_4 = u.seen_5 = u.seen_6 = 0;
  for (int k = 1; k <= 4; ++k) u.item[k] = 0;
  // A new level starts a new day's allowance at the currency exchange, as a knighthood does.
  u.exchange = 0;
}

// Expects the count before the new knighthood is added: 0 gives the title for one knighthood.
// dub_knight() therefore calls it before it raises games_won.
const char* knight_title(int games_won) {
  // A count below zero is no count a knighthood makes: such a record has always been
  // given the highest title.
  return games_won < 0 ? "~!King" : title_after_knighthoods(games_won + 1);
}
namespace {

// A text of the program's own with numbers and jewel names put in (never a typed text).
template <class... Args>
std::string format(const char* text, Args... args) {
  // snprintf cuts a longer text to 511 characters and still ends it properly. The arguments go
  // through C varargs, so a std::string has to be passed as c_str() and a %ld needs a real long.
  char out[512];
  std::snprintf(out, sizeof out, text, args...);
  return out;
}

// "The king speaks!," and the opening quote before the caller's name.
void king_speaks(const char* quote) {
  // Only opens the quotation; each speech closes it with its own last text.
  putscol("~4The king speaks!,", 2, 0);
  putscol(quote, 0, 0);
}

void first_speech(const std::string& jewel1) {
  king_speaks("\n\"");
  putscol(alias_of(cur()), 0, 0);
  putscol(" they tell me that you want to become a knight.", 0, 0);
  putscol("\nYou must first prove yourself. To do this you must bring me eleven jewels.", 0, 0);
  putscol(
      format(
          "\nThe first of the eleven a %s can be found on level 1. Bring it to me. \nI will advance you to "
          "level 2 where the second jewel can be found.",
          jewel1.c_str()),
      0, 0);
  putscol("\n\nEach time you bring me a jewel I will advance you to the next level.", 0, 0);
  putscol(
      "\nWhen you bring me the 11th jewel I will advance you to level 12 where the\nVaelbrand can be found. "
      "Bring me this and I will make you a knight.",
      0, 0);
  putscol("~4Now off with you to your quest!", 2, 0);
  putscol(" \"", 0, 0);
}

void nothing_to_hand_in(const std::string& have_what) {
  king_speaks("\n\"");
  putscol(alias_of(cur()), 0, 0);
  putscol(format(" you don't have the %s why do you waste my time?", have_what.c_str()), 0, 0);
  putscol("~4Now off with you and bring me the ", 1, 0);
  set_colour(kRed);
  TDPrintf("%s !", have_what.c_str());
  putscol(" ", 0, 0);
  putscol(" \"", 0, 0);
}

// `more` is what is missing: at level 1 with 1500 experience it is 2000 - 1500 = 500. Nothing in
// the record changes, so the caller keeps the jewel and can bring it again.
void come_back_with_jewel(const std::string& jewel1, long more) {
  const int level = cur().level;
  king_speaks("\n\"");
  putscol(alias_of(cur()), 0, 0);
  putscol(format(" I see you brought me the %s. Quest number %d will be completed\nwhen you get",
                 jewel1.c_str(), level),
          0, 0);
  putscol(
      format(" %ld more experience.\nBring the %s back then and I will advance you to level %d.\"",
             more, jewel1.c_str(), level + 1),
      0, 0);
}

// The same delay for a caller who holds the Vaelbrand; he keeps it until he has the experience.
void come_back_with_vaelbrand(long more) {
  king_speaks("\n\n\"");
  putscol(alias_of(cur()), 1, 0);
  putscol(" I see you brought me the Vaelbrand.\nQuest number 12 will be completed when you get", 0,
          0);
  putscol(
      format(" %ld more experience.\nBring the Vaelbrand back then and I will make you a Knight.\"",
             more),
      0, 0);
}

// Loads the monsters of `level` into the game before the record changes: a missing level
// file ends the call there, and the caller keeps his level and his jewel.
void load_monsters_first(int level) {
  // openmon() takes no argument and learns the level from here. raise_level() also relies on this
  // value afterwards for the hit points.
  g.level_ = level;
  openmon();
}

// Prints the whole speech from values worked out at the start and changes the record last, so the
// numbers the caller reads are those of the level he is leaving. From level 1 he is told of level
// 2, 1000 gold and 1000 experience.
void raise_level(const std::string& jewel1, const std::string& jewel2) {
  const int old_level = cur().level;
  const std::int32_t gold = 500 * (old_level + 1);
  const std::int32_t exp = 1000 * old_level;
  load_monsters_first(old_level + 1);
  king_speaks("\n\"");
  putscol(alias_of(cur()), 0, 0);
  putscol(format(" I see you brought me the %s. Quest number %d is completed.", jewel1.c_str(),
                 old_level),
          0, 0);
  const int new_level = old_level + 1;
  putscol(
      format(
          "\nI will now raise you to level %d and give you %ld in gold.\n I also will give you %ld experience.",
          new_level, static_cast<long>(gold), static_cast<long>(exp)),
      0, 0);
  set_colour(kYellow);
  // Level 12 is the last one, so from here the promise is a knighthood and not a level 13.
  if (new_level == 12)
    TDPrintf("\nYou will find a %s somewhere on this level.\nBring it to me and I will Knight you.",
             jewel2.c_str());
  else
    TDPrintf(
        "\nYou will find a %s somewhere on this level.\nBring it to me and I will advance you to level %d.",
        jewel2.c_str(), new_level + 1);
  putscol(" \"", 0, 0);
  // g.level_ is already the new level, set when the monsters were loaded, so this equals the hitpt
  // that raise_record() stores: 120 for level 4.
  g.user_hp = 30 * g.level_;
  raise_record(cur());
}

// Starts the caller over at level 1 as a knight. His gold, dollars and experience are replaced and
// not added to, so what he had on hand or in either bank is gone. seen_king stays set, so he does
// not hear the first speech again.
void dub_knight() {
  // A copy of his own, since the name is still needed for the ball after the record has been
  // rewritten and keys have been waited for.
  const std::string name = alias_of(cur());
  load_monsters_first(1);
  king_speaks("\n\n\"");
  putscol(name, 1, 0);
  putscol(" I see you brought me the Vaelbrand. Quest number 12 is completed.\"", 0, 0);
  putscol(
      "\nThe king takes the Vaelbrand and puts it over your right shoulder then\nyour left shoulder and repeats, "
      "\"I dub thee Sir ",
      0, 0);
  putscol(name, 0, 0);
  putscol("\"\n\n\"", 0, 0);
  putscol(
      "You are now a Knight of the Round Table\", says the king.\n\"I will reset you to level 1 with an extra 2000 "
      "gold pieces.",
      0, 0);
  putscol("\nBut first I am having a king's ball in your honor tonight.\"", 0, 0);
  user_base& u = cur();
  u.hitpt = 30;
  // The sword must go: king() looks at it in every audience, and with 1000 experience against the
  // 2000 of level 1 a knight who kept it would be told to come back with the Vaelbrand.
  u.sword = 0;
  u.jewel = 0;
  // The 2000 the king speaks of comes on top of the starting gold set in the configuration.
  u.money = static_cast<std::uint32_t>(g.conf.start_money) + 2000;
  u.currency = 0.0f;
  u.bank = 0;
  u.citybank = 5000.0f;
  u.experience = 1000;
  u.weapon = 1;
  u.armor = 1;
  u.defence = 6;
  u.strength = 6;
  u.exchange = 0;
  u.seen_1 = u.seen_2 = u.seen_3 = u.seen_4 = u.seen_5 = u.seen_6 = 0;
  // The title is chosen from the old count, so this has to stay ahead of the increment.
  copy_field(u.role, knight_title(u.games_won));
  ++u.games_won;
  u.level = 1;
  g.user_hp = 30;
  for (int k = 1; k <= 4; ++k) u.item[k] = 0;
  // kingsball() clears the screen at once, so without this pause the king's words would vanish
  // unread.
  press_any_key(2);
  kingsball(name);
  // The contest clears the screen: the ball's last lines stay until the caller has read
  // them. A later ball is followed by the audience's own pause.
  if (cur().games_won == 1) {
    press_any_key(2);
    contest();
  }
}

// The keys the castle's picture shows (spoken: their labels in the accessible mode). C
// is in the picture of a knight's castle only, so its label is listed only for him.
const std::initializer_list<MenuRow> kCastleMenu = {
    {'C',
     [] {
       // The row is in everybody's menu, so the action itself has to check: without a knighthood
       // the key does nothing.
       if (cur().games_won) precontest();
     }},
    {'G', spoken("Go see the king"), [] { king(); }},
    {'T', spoken("Training grounds"), [] { train(); }},
    {'R', spoken("Return to the village"), nullptr, true},
};

void show_castle() {
  set_node_place("at the castle");
  TDClrScr();
  // Knights get a picture of their own, the one that shows the C key.
  show_screen(cur().games_won ? "zorvmenc" : "zorvmen2");
  draw_rows(kCastleMenu);
  if (cur().games_won && accessible_mode()) draw_listed_row('C', "Contest rules for knights");
  draw_prompt(2);
}

}  // namespace

void castle() { run_menu(show_castle, kCastleMenu); }

// Chooses the audience in a fixed order. The first visit always gets the opening speech. After
// that a caller with a jewel or the Vaelbrand is either sent off for more experience or advanced,
// and one with neither is scolded. With a jewel at level 2, 6999 experience brings the first
// answer and 7000 the second.
int king() {
  const int level = cur().level;
  std::string jewel1, jewel2;
  new_jewel(jewel1, level);
  new_jewel(jewel2, level + 1);
  // At level 12 the find is recorded in the same jewel field as on the lower levels. Moving it to
  // sword here steers the choice below to the knighthood; left as a jewel it would raise the
  // caller to level 13.
  if (level == 12 && cur().jewel) {
    cur().jewel = 0;
    cur().sword = 1;
  }
  const std::string have_what = level >= 12 ? "Vaelbrand" : jewel1;
  TDClrScr();
  putscol("~!You enter the castle. A guard leads you to the king's chambers. You enter.", 1, 0);
  // Comes before the look at jewel and sword, so whatever a caller already carries at his first
  // audience stays with him for the next one.
  if (!cur().seen_king) {
    first_speech(jewel1);
    cur().seen_king = 1;
  } else if (cur().jewel || cur().sword) {
    const long exp_needed = needed_exper(level);
    const bool jewel = cur().jewel != 0;
    // Read before the speeches, as raise_level() clears the field. The jewel is looked at first,
    // so the knighthood is reached only without one.
    if (cur().experience < exp_needed) {
      if (jewel)
        come_back_with_jewel(jewel1, exp_needed - cur().experience);
      else
        come_back_with_vaelbrand(exp_needed - cur().experience);
    } else if (jewel) {
      raise_level(jewel1, jewel2);
    } else {
      dub_knight();
    }
  } else {
    nothing_to_hand_in(have_what);
  }
  // Lets the caller finish reading before the status screen, which comes last so that a new level
  // or knighthood is already in the record.
  press_any_key(2);
  view_stats();
  return 0;
}

int train() {
  putscol(
      "\nNot yet written. I'm in the process of writing this now.\nThis will be in the next version of ZORV "
      "\nEvents of gargan will go here.",
      0, 0);
  press_any_key(2);
  return 0;
}

// Shows the ball for `knight_name`. The text is taken from g.ball_buf, so open_ball() has to run
// first, and the name is handed over in g.new_knight before the text is printed. It does not wait
// for a key at the end; a caller that clears the screen next must pause first.
int kingsball(const std::string& knight_name) {
  open_ball();
  g.new_knight = knight_name;
  TDClrScr();
  putscol(g.ball_buf, 0, 0);
  return 0;
}

namespace {

// The knights' contest, one text per screen.
const char* const kContestScreens[6] = {
    "~!          THE GREYSTANE TOURNEY: RULES FOR THE KNIGHTS OF THORNWICK\n"
    "\n"
    "~2Hear ye! By order of the king, every knight of Castle Greystane is called\n"
    "~2to the Greystane Tourney, the contest of the knights of this board.\n"
    "\n"
    "~2You have brought the Vaelbrand out of the Dragon's Mountain and the king has\n"
    "~2dubbed you. That makes you one of the few who may ride in the tourney. The\n"
    "~2others are the knights you see on the player list: every name there with a\n"
    "~2knight's, a prince's or a king's title beside it.\n"
    "\n"
    "~2These pages tell you how the tourney is run and how a champion is chosen.",

    "~!THE FIELD\n"
    "\n"
    "~21. Every player who has been knighted at least once rides in the tourney.\n"
    "~2   There is nothing to sign and nothing to pay: the king keeps the roll.\n"
    "\n"
    "~22. The tourney is run by the sysop of this board. He says when a tourney\n"
    "~2   begins and when it ends, and he posts both where every caller sees them\n"
    "~2   (a bulletin, or a message to all).\n"
    "\n"
    "~23. A knight plays as every other player does: his daily fights in the\n"
    "~2   hills, his quests in the caves, his travels to the modern cities.",

    "~!HOW A CHAMPION IS CHOSEN\n"
    "\n"
    "~24. When the tourney ends, the knight with the most knighthoods is the\n"
    "~2   champion of Castle Greystane.\n"
    "\n"
    "~25. Between knights with as many knighthoods, the one with more experience\n"
    "~2   wins: the player list shows it beside every name.\n"
    "\n"
    "~26. A knight who is dead when the tourney ends still counts. A knight whom\n"
    "~2   the game has removed for staying away too long does not.",

    "~!FAIR PLAY\n"
    "\n"
    "~27. One player for each caller. A second player for the same caller is\n"
    "~2   struck from the roll, and so is the first.\n"
    "\n"
    "~28. Attacks on sleeping players, the jewel keeper's offers and the darts in\n"
    "~2   the pub are part of the game and part of the tourney.\n"
    "\n"
    "~29. Anything that is not playing the game is not allowed: editing the game's\n"
    "~2   files, or help from the sysop's chair.",

    "~!THE PRIZE\n"
    "\n"
    "~210. The champion's name is cried through the village: the sysop posts it\n"
    "~2    where the tourney was announced.\n"
    "\n"
    "~211. Whether there is a prize beside the honour is the sysop's to say. Ask\n"
    "~2    him: leave him a message on the board.\n"
    "\n"
    "~212. A new tourney may begin as soon as one ends. The knighthoods won in\n"
    "~2    one tourney count again in the next.",

    "~!A LAST WORD FROM THE KING\n"
    "\n"
    "~%\"Sir Knight, the Vaelbrand has chosen you once. Go back to the hills and\n"
    "~%win it again, and again. When the tourney ends I want to see your name at\n"
    "~%the top of the roll.\"\n"
    "\n"
    "~2The herald rolls up his scroll, bows, and the trumpets sound.",
};

}  // namespace

// Shows the rules a screen at a time, each held until a key is pressed. The 6 is the size of
// kContestScreens and the 5 its last index, so both change when a screen is added. The last screen
// has its own prompt in place of <More>.
int contest() {
  for (int screen = 0; screen < 6; ++screen) {
    TDClrScr();
    putscol(kContestScreens[screen], 0, 0);
    if (screen < 5) {
      TDPrintf(screen == 0 ? "\n<More>" : "\n\n<More>");
      TDGetch();
    }
  }
  TDPrintf("\n\nPress any key to continue");
  TDGetch();
  TDClrScr();
  return 0;
}

// The way to the rules from the castle's menu; a new knight goes straight to contest().
int precontest() {
  TDClrScr();
  TDPrintf(
      "\nIf you plan on using your capture file to copy the rules to your\ncomputer open your capture file "
      "now.\nIf you plan on using your print screen get your printer ready now.\nClose your capture file on the "
      "last page. It will say hit any key to \ncontinue.");
  TDPrintf("\n\n hit any key to read contest rules.");
  // contest() begins by clearing the screen, so the caller needs this wait to read the advice and
  // open his capture file.
  TDGetch();
  contest();
  return 0;
}
