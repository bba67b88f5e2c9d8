/*
 * Builds records in memory from zero_record, so a field not set here stays zero or empty, and
 * fills texts through copy_field, which cuts one too long for its field.
 */
#include "records/record_samples.h"

#include "records/field.h"

config sample_config(const std::string& dir) {
  config c = zero_record<config>();
  // The field holds 59 characters and a zero, so `dir` may have at most 51 for "bull.ans" to fit
  // whole.
  copy_field(c.bull_path_ans, dir + "bull.ans");
  copy_field(c.bull_path_txt, dir + "bull.txt");
  c.max_users = 20;
  c.fights_max = 15;
  c.start_money = 500;
  copy_field(c.zorv_path, dir);
  c.max_days_off = 15;
  // Number N sits at index N - 1: armor[0] is "armor 1", weapon[14] is "weapon 15".
  for (int i = 0; i < 15; ++i) {
    copy_field(c.armor[i], "armor " + std::to_string(i + 1));
    copy_field(c.weapon[i], "weapon " + std::to_string(i + 1));
  }
  return c;
}

user_base sample_player(const std::string& name, const std::string& alias, int index) {
  user_base u = zero_record<user_base>();
  copy_field(u.name, name);
  copy_field(u.alias, alias);
  u.strength = u.defence = 6;
  u.user_num = static_cast<int16_t>(index);
  u.level = 1;
  copy_field(u.gender, "~*M");
  u.weapon = u.armor = 1;
  u.money = 500;
  u.hitpt = 30;
  u.fights = 15;
  copy_field(u.role, "~=Page");
  u.user_fights = 2;
  return u;
}

std::vector<monster> sample_monsters(int level, int count, const std::string& kind) {
  std::vector<monster> ms;
  for (int i = 0; i < count; ++i) {
    monster m = zero_record<monster>();
    const std::string id = std::to_string(level) + "." + std::to_string(i);
    copy_field(m.mname, "m" + id);
    copy_field(m.mdes, kind + " " + id);
    copy_field(m.mweapon, "claw " + id);
    copy_field(m.pre, "a");
    // Fits int16_t up to level 3276.
    m.mhitpt = static_cast<int16_t>(10 * level);
    m.mstrenth = m.mdefence = static_cast<int16_t>(level);
    ms.push_back(m);
  }
  return ms;
}
