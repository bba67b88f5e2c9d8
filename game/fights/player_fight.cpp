#include "game/fights/player_fight.h"

#include <cstdio>
#include <string>
#include <vector>

#include "door/door.h"
#include "game/board/mail.h"
#include "game/board/news.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/fail.h"
#include "game/core/gold.h"
#include "game/core/menu.h"
#include "game/core/pause.h"
#include "game/core/place.h"
#include "game/core/player_list.h"
#include "game/core/player_status.h"
#include "game/core/players.h"
#include "game/core/random.h"
#include "game/core/shared_io.h"
#include "game/core/state.h"
#include "game/village/shops.h"
#include "game/world/awake.h"
#include "game/world/player_merge.h"
#include "game/world/world.h"
#include "records/field.h"

namespace {

// Both fighters as the fight began, and the victim's board name, for the one change of the
// player file that writes the fight's result while several callers play at once.
struct FightStart {
  std::string name;
  user_base attacker, victim;
};

// The attacker and the victim as the fight sees them; stored back after every change.
struct Fighters {
  int recnum;
  const FightStart& start;
  user_base attacker, victim;

  Fighters(int r, const FightStart& s)
      : recnum(r), start(s), attacker(cur()), victim(user_rec(r)) {}
  void store() const {
    user_rec(recnum) = victim;
    cur() = attacker;
  }
};

// One exchange of blows: the four draws of a turn, from a generator seeded anew.
struct Blows {
  int16_t by_attacker, by_victim;
};

Blows draw_blows(const Fighters& f) {
  const int As = f.attacker.weapon + g.extra, Ad = f.attacker.armor + g.extra;
  const int Vs = f.victim.weapon + g.extra, Vd = f.victim.armor + g.extra;
  int r[4];
  draw_blow_numbers(r);
  auto damage = [](int v) { return static_cast<int16_t>(v < 0 ? 0 : v); };
  return {damage(r[2] * As - r[1] * Vd), damage(r[0] * Vs - r[3] * Ad)};
}

// Fills a news line whose three %s take texts; the texts are never formats themselves.
std::string news_line(const char* form, const std::string& a, const std::string& b,
                      const std::string& c) {
  char line[256];
  std::snprintf(line, sizeof line, form, a.c_str(), b.c_str(), c.c_str());
  return line;
}

// The news line of a fight by place (FightPlace): the winner's alias, the loser's and
// the victim's possessive pronoun.
const char* const kWinNews[4] = {nullptr, "%s ~!kills %s ~!in a battle at the airport.\n",
                                 "%s ~!kills %s ~!in %s own motel room.\n",
                                 "%s ~!kills %s ~!in a battle in the village.\n"};
const char* const kLoseNews[4] = {
    nullptr, "%s ~!kills %s ~!in self defense at the airport last night.\n",
    "%s ~!kills %s ~!in self defense in %s own motel room last night.\n",
    "%s ~!kills %s ~!in self defense in the village last night.\n"};
// The first line of the victim's notice by place; %s is the attacker's sender text.
const char* const kWinNotice[4] = {nullptr, "%s killed you in a battle at the airport.\n",
                                   "%s came in your room last night and killed you in a battle.\n",
                                   "%s killed you in a battle in the village.\n"};
const char* const kLoseNotice[4] = {
    nullptr, "%s  challenged you to a battle at the airport last night.\n",
    "%s came in your room last night and challenged you to a battle\n",
    "%s  challenged you to a battle in the village last night.\n"};

int place_index(FightPlace place) { return static_cast<int>(place); }

// A notice line whose one %s takes a text.
std::string notice_line(const char* form, const std::string& text) {
  char line[256];
  std::snprintf(line, sizeof line, form, text.c_str());
  return line;
}

void move_item(user_base& from, user_base& to, int slot) {
  to.item[slot] = from.item[slot];
  copy_field(to.item1_[slot], field_text(from.item1_[slot]));
  from.item[slot] = 0;
}

// What the loser of a fight between players gives the winner, whichever side won: his
// gold on hand, a tenth of his experience (the winner gains a fifth of it) and, between
// players of one level, a quest item.
struct Spoils {
  uint32_t gold;
  int32_t lost_exp, gained_exp;
  int slot;          // the quest item's slot, 0 for none
  std::string item;  // its name
};

// Stores both fighters first, as the quest item is chosen from the stored records; then
// moves the spoils from the loser to the winner in the copies, which the caller stores.
Spoils take_spoils(Fighters& f, Winner winner) {
  user_base& won = winner == Winner::attacker ? f.attacker : f.victim;
  user_base& lost = winner == Winner::attacker ? f.victim : f.attacker;
  f.store();
  const int slot = f.attacker.level == f.victim.level ? get_item(f.recnum, winner) : 0;
  const Spoils s{lost.money, lost.experience / 10, lost.experience / 5, slot,
                 std::string(field_text(lost.item1_[slot]))};
  if (slot) move_item(lost, won, slot);
  add_gold(won.money, s.gold);
  lost.money = 0;
  won.experience += s.gained_exp;
  lost.experience -= s.lost_exp;
  return s;
}

// The victim's notice (what he lost or gained) and the news of a fight whose moves are
// stored.
void tell_of_fight(const Fighters& f, const Spoils& s, FightPlace place, Winner winner,
                   const std::string& his, std::string& him) {
  const bool attacker_won = winner == Winner::attacker;
  send_kill_message(f.recnum, static_cast<int32_t>(s.gold),
                    attacker_won ? s.lost_exp : s.gained_exp, place, winner, him, s.slot);
  const std::string winner_alias = alias_of(attacker_won ? f.attacker : f.victim);
  const std::string loser_alias = alias_of(attacker_won ? f.victim : f.attacker);
  const char* const* news = attacker_won ? kWinNews : kLoseNews;
  write_news(news_line(news[place_index(place)], winner_alias, loser_alias, his));
}

// What writing the victim's side of a fight came to.
enum class VictimWrite { written, awake, gone, busy };

// The victim's side written in one change of the player file, merged onto his record as
// the file holds it now (what changed from `start` to `after`), with the caller's own
// record. A victim who is on a node now is not written: his node owns his record, and a
// copy taken while he slept must never overwrite it.
VictimWrite write_victim(const std::string& name, const user_base& start, const user_base& after) {
  VictimWrite outcome = VictimWrite::written;
  const ChangeResult result = change_players("a fight between players", [&](PlayerTable& t, int) {
    const int v = t.find(name);
    if (v < 0) {
      outcome = VictimWrite::gone;
      return false;
    }
    if (is_awake(name)) {
      outcome = VictimWrite::awake;
      return false;
    }
    merge_player(t.players[static_cast<size_t>(v)], start, after);
    return true;
  });
  return result == ChangeResult::done ? outcome : VictimWrite::busy;
}

// While several callers play at once: writes the fight's result, or, when it cannot stand,
// puts both fighters back as they were and tells the caller why. True when it stands;
// `f.recnum` is then the victim's index in the table read again.
bool result_stands(Fighters& f) {
  if (!several_at_once()) return true;
  const VictimWrite outcome = write_victim(f.start.name, f.start.victim, f.victim);
  if (outcome == VictimWrite::written) {
    f.recnum = find_player(f.start.name);
    return true;
  }
  const std::string N = alias_of(f.start.victim);
  f.attacker = f.start.attacker;
  f.victim = f.start.victim;
  f.store();
  if (outcome == VictimWrite::busy) {
    TDPrintf("\n\nThe game is too busy to record the fight just now.");
  } else {
    TDPrintf("\n\n");
    putscol(N, 0, 0);
    TDPrintf(outcome == VictimWrite::awake ? " woke up before the fight was over."
                                           : " is no longer in the game.");
  }
  TDPrintf("\nNothing of this fight stands.");
  set_colour(kGreen);
  TDGetch();
  return false;
}

// The attacker kills the victim: gold, experience and maybe an item change hands.
void attacker_wins(Fighters& f, const std::string& his, std::string& him, FightPlace place) {
  const std::string N = alias_of(f.victim);
  f.victim.hitpt = 0;
  set_colour(kWhite);
  TDPrintf("\n\nYou killed ");
  putscol(N, 0, 0);
  set_status(f.victim, PlayerStatus::killed_asleep);
  // Every move is made before the notice and the news are written, so a file that cannot
  // be written never leaves the victim dead with nothing taken.
  const Spoils s = take_spoils(f, Winner::attacker);
  f.attacker.user_fights -= 1;
  f.store();
  if (!result_stands(f)) return;
  tell_of_fight(f, s, place, Winner::attacker, his, him);

  TDPrintf("\nYou take %ld gold pieces of ", static_cast<long>(static_cast<int32_t>(s.gold)));
  putscol(N, 0, 0);
  TDPrintf(" gold. You leave %s all %s paper money.", him.c_str(), his.c_str());
  if (s.slot) {
    TDPrintf("\nYou take a %s from ", s.item.c_str());
    putscol(N, 0, 0);
  }
  TDPrintf("\nYou receive %ld experience.", static_cast<long>(s.gained_exp));
  int_list();
  sort_list();
  set_colour(kGreen);
  TDGetch();
}

// The victim kills the attacker in self-defence; the attacker is out for the day and the
// program ends (unless the result cannot stand: then the fight is over and nothing else).
void attacker_loses(Fighters& f, const std::string& his, std::string& him, FightPlace place) {
  const std::string N = alias_of(f.victim);
  f.attacker.hitpt = 0;
  const Spoils s = take_spoils(f, Winner::victim);
  set_status(f.attacker, PlayerStatus::killed_today);
  f.store();
  if (!result_stands(f)) return;
  tell_of_fight(f, s, place, Winner::victim, his, him);

  if (s.slot) {
    putscol(N, 0, 0);
    TDPrintf("\n takes a %s from you.", s.item.c_str());
  }
  set_colour(kRed);
  TDPrintf("\n\nYou were killed in self defense by ");
  putscol(N, 0, 0);
  set_colour(kYellow);
  TDPrintf("\nYou lost %ld experience.", static_cast<long>(s.lost_exp));
  TDPrintf("\nYou lost all your gold except what you have in the bank.");
  TDPrintf("\nIf you don't have gold in the bank don't fret the king will send you gold.");
  TDPrintf("\nYou still have all your paper money.");
  int_list();
  sort_list();
  set_colour(kGreen);
  TDGetch();
  release_sleeper();
  end_program(0);
}

// One turn of the fight; true when it ended with the victim's death.
bool fight_turn(Fighters& f, const std::string& his, std::string& him, const std::string& wep,
                FightPlace place) {
  const std::string N = alias_of(f.victim);
  TDClrScr();
  const Blows blows = draw_blows(f);
  if (blows.by_attacker == 0) {
    TDPrintf("\n\nYou missed ");
    putscol(N, 0, 0);
    TDPrintf(" completely");
  } else {
    TDPrintf("\n\nYou hit ");
    putscol(N, 0, 0);
    TDPrintf(" with your %s for ", weapon_name_of(f.attacker).c_str());
    set_colour(kYellow);
    TDPrintf("%d ", blows.by_attacker);
    set_colour(kGreen);
    TDPrintf("hit points");
    f.victim.hitpt = static_cast<int16_t>(f.victim.hitpt - blows.by_attacker);
    f.store();
    if (f.victim.hitpt < 1) {
      attacker_wins(f, his, him, place);
      return true;
    }
  }
  putscol(N, 2, 0);
  if (blows.by_victim == 0) {
    TDPrintf(" missed you completely");
  } else {
    TDPrintf(" hits You with %s %s for ", his.c_str(), wep.c_str());
    set_colour(kRed);
    TDPrintf("%d ", blows.by_victim);
    set_colour(kGreen);
    TDPrintf("hit points");
    f.attacker.hitpt = static_cast<int16_t>(f.attacker.hitpt - blows.by_victim);
    f.store();
    if (f.attacker.hitpt < 1) {
      attacker_loses(f, his, him, place);
      return true;
    }
  }
  putscol(N, 2, 0);
  TDPrintf("'s hit points %d", f.victim.hitpt);
  TDPrintf("\n\nYour hit points %d", f.attacker.hitpt);
  return false;
}

// Offers sleeper `i` at the place; Y starts the fight.
void offer_fight(int i, FightPlace place) {
  const bool airport = place == FightPlace::airport;
  const user_base victim = user_rec(i);
  const std::string N = alias_of(victim);
  const Pronouns p = pronouns_of(victim);
  const std::string wep = weapon_name_of(victim);
  TDPrintf(airport ? "\nYou look around the airport and see "
                   : "\nYou look around the village and see ");
  putscol(N, 1, 0);
  TDPrintf(airport ? " laying on a bench with a %s laying beside %s"
                   : " laying under a tree with a %s laying beside %s",
           wep.c_str(), p.him.c_str());
  TDPrintf("\n\nDo you want to fight ");
  putscol(N, 0, 0);
  TDPrintf(" ? Y/[N]->");
  if (get_key_upper() == 'Y') user_fight(i, p.his, p.him, wep, place);
}

// Makes the sleeper this node's target for the fight; false, with the caller told, when he
// is awake, another node's caller is fighting him, or the game lock was not had.
bool claimed_for_fight(const user_base& victim) {
  const SleeperClaim claim = claim_sleeper(std::string(field_text(victim.name)));
  if (claim == SleeperClaim::claimed) return true;
  TDPrintf("\n\n");
  putscol(alias_of(victim), 0, 0);
  TDPrintf(claim == SleeperClaim::awake   ? " wakes up and walks away before you get there."
           : claim == SleeperClaim::taken ? " is already in a fight with someone else."
                                          : " is hidden by the crowd just now.");
  TDGetch();
  return false;
}

}  // namespace

Pronouns pronouns_of(const user_base& u) {
  if (field_text(u.gender) == "~*M") return {"he", "him", "his"};
  return {"she", "her", "her"};
}

std::string weapon_name_of(const user_base& u) {
  std::string name;
  weapon_table(name, u.weapon);
  return name;
}

int look_for_fight(FightPlace place) {
  TDClrScr();
  const bool at_once = several_at_once();
  // While several callers play at once every offer is made from the file as it is then
  // (each one waits for a key, and a fight rewrites the table), its sleeper found by name.
  if (at_once) refresh_players();
  std::vector<std::string> names;
  for (int i = 0; i < g.user_cnt; ++i) names.emplace_back(field_text(user_rec(i).name));
  for (int k = 0; k < static_cast<int>(names.size()); ++k) {
    const int i = at_once ? find_player(names[static_cast<size_t>(k)]) : k;
    if (i >= g.user_cnt) continue;
    const user_base candidate = user_rec(i);
    const user_base attacker = cur();
    if (candidate.hotel != 0 || place_of(candidate) != place_of(attacker) ||
        status_of(candidate) != PlayerStatus::alive)
      continue;
    // The caller is never his own victim, whatever his record's number says.
    if (i == g.cur_user || candidate.user_num == attacker.user_num) continue;
    // A player on a node is awake: nobody sees him sleeping here.
    if (at_once && is_awake(names[static_cast<size_t>(k)])) continue;
    if (attacker.user_fights == 0) {
      putscol("~!You look around but can't see any other warriors through the crowd.", 2, 0);
      press_any_key(2);
      return 0;
    }
    offer_fight(i, place);
    if (at_once) refresh_players();
  }
  TDPrintf("\nYou look around but see no one else.");
  press_any_key(2);
  return 0;
}

int user_fight(int recnum, const std::string& his, std::string him, const std::string& wep,
               FightPlace place) {
  FightStart start{std::string(field_text(user_rec(recnum).name)), cur(), user_rec(recnum)};
  // Several callers at once: the sleeper is this node's alone for the fight, and the fight
  // starts from his record as the file holds it now.
  if (several_at_once()) {
    if (!claimed_for_fight(start.victim)) return 0;
    refresh_players();
    recnum = find_player(start.name);
    if (recnum >= g.user_cnt) {
      release_sleeper();
      return 0;
    }
    start.attacker = cur();
    start.victim = user_rec(recnum);
  }
  bool over = false;
  const auto attack = [&] {
    Fighters f(recnum, start);
    over = fight_turn(f, his, him, wep, place);
    recnum = f.recnum;
  };
  // The sleeper's wounds heal when the attacker runs.
  const auto run = [&] {
    user_base& victim = user_rec(recnum);
    victim.hitpt = static_cast<int16_t>(victim.level * 30);
    // His healed hit points are all the file learns of the fight; when he is awake by
    // now his own node has his record, and nothing is written.
    // A copy: in expanded memory the record reached stays valid only until another is, and
    // the change reaches the caller's own.
    if (several_at_once()) {
      const user_base healed = user_rec(recnum);
      write_victim(start.name, start.victim, healed);
    }
  };
  const std::initializer_list<MenuRow> rows = {
      {'A', {"~2ttack", 10}, attack},
      {'R', {"~2un home to mama"}, run, true},
  };
  for (;;) {
    draw_rows(rows);
    if (menu_key(rows, get_key_upper()) || over) {
      release_sleeper();
      return 0;
    }
  }
}

int item_to_take(const user_base& loser, const user_base& taker) {
  const int16_t done[5] = {0, taker.seen_2, taker.seen_3, taker.seen_4, taker.seen_5};
  for (int s = 1; s <= 4; ++s)
    if (loser.item[s] != 0 && done[s] == 0) return s;
  return 0;
}

int get_item(int account, Winner winner) {
  const user_base other = user_rec(account);
  const user_base me = cur();
  return winner == Winner::attacker ? item_to_take(other, me) : item_to_take(me, other);
}

int send_kill_message(int account, std::int32_t Gold, std::int32_t Exp, FightPlace place,
                      Winner winner, std::string& him, int gotItem) {
  const user_base victim = user_rec(account);
  const user_base attacker = cur();
  const std::string F = alias_of(attacker) + "~=";
  const bool attacker_lost = winner == Winner::victim;
  if (attacker_lost) him = pronouns_of(attacker).him;
  const char* first = (attacker_lost ? kLoseNotice : kWinNotice)[place_index(place)];
  std::string body = notice_line(first, F);
  char line[256];
  if (!attacker_lost) {
    std::snprintf(line, sizeof line, "You lost %ld gold pieces and %ld experience.\n",
                  static_cast<long>(Gold), static_cast<long>(Exp));
    body += line;
    if (gotItem)
      body +=
          notice_line("You also lost your %s.\n", std::string(field_text(victim.item1_[gotItem])));
  } else {
    body += notice_line("but you killed %s in self defense.\n", him);
    std::snprintf(line, sizeof line, "You received %ld experience and %ld gold pieces.\n",
                  static_cast<long>(Exp), static_cast<long>(Gold));
    body += line;
    if (gotItem) {
      std::snprintf(line, sizeof line, "You also took a %s from %s.\n",
                    std::string(field_text(attacker.item1_[gotItem])).c_str(), him.c_str());
      body += line;
    }
  }
  const std::string notice = mail_message(alias_of(victim), "`", body);
  if (try_append_mail(notice)) return 1;
  // The fight stands without its notice: a full or read-only disk must not undo it. The
  // exit tries the notice again, and logs it whole if it still cannot be written.
  TDPuts(kNoticeNotSent);
  sysop_error("cannot append the fight's notice to " + game_path(kMailFile));
  keep_notice_for_exit(notice);
  return 0;
}
