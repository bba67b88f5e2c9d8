// zorv_balance: how long the king's twelve quests take, played by scripted players with
// the game's own rules on the data of a game directory.
//
//   zorv_balance [--careers N] [--levels] [--plot OUT.svg|OUT.png] GAMEDIR[=LABEL] ...
//
// For each game directory and each plan of careers.h (careful, casual, casual with 20
// fights a day, grenade, quester) it plays N careers (default 200) from a new player to
// the first knighthood, one visit a day (at most kLongestCareer days), and prints one row
// of the table per plan: the days to knighthood and per level, the deaths, the deaths a
// week, the level on which he dies on the largest share of days, and for the quester
// what the keeper pays for a jewel, less the quest items bought again, for each day the
// quest then takes to do again, against the gold of a day's fighting on that level (the
// worst level). --levels adds a row per level. --plot writes, with gnuplot, the mean
// experience against the day for every plan and directory (the first directory's lines
// dashed), so a picture shows the data before and after a change.
//
// The careers take their numbers from the game's own generator, one seed per visit, so
// the output is the same on every run.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "data/tools/careers.h"
#include "game/core/random.h"
#include "game/village/castle.h"

namespace {

constexpr int kLongestCareer = 200;

struct LevelSums {
  double days = 0, death_days = 0, fight_gold = 0, keeper_gold = 0, redo_days = 0, sales = 0;
  double offers = 0;  // the keeper's offers at the end of the visits
};

struct PlanSums {
  std::string name;
  balance::Strategy strategy = balance::Strategy::careful;
  int careers = 0, knighted = 0;
  double days = 0, deaths = 0, weapon = 0, armor = 0;
  LevelSums level[13];
  std::vector<double> exp_by_day = std::vector<double>(kLongestCareer + 1, 0.0);
};

PlanSums play_plan(const balance::Installation& inst, const balance::Plan& plan, int index,
                   int careers) {
  PlanSums p;
  p.name = plan.name;
  p.strategy = plan.strategy;
  p.careers = careers;
  for (int c = 0; c < careers; ++c) {
    balance::Career career(inst, plan, static_cast<unsigned>(index * 100003 + c + 1));
    double last_exp = 0;
    int day = 0;
    bool knighted = false;
    while (day < kLongestCareer && !knighted) {
      const balance::Visit v = career.play_visit();
      ++day;
      LevelSums& l = p.level[v.level];
      l.days += 1;
      if (v.died) {
        l.death_days += 1;
        p.deaths += 1;
      }
      l.fight_gold += static_cast<double>(v.fight_gold);
      l.keeper_gold += static_cast<double>(v.keeper_gold);
      l.redo_days += v.redo_days;
      l.sales += v.sales;
      l.offers += static_cast<double>(v.offer);
      last_exp = static_cast<double>(v.experience);
      p.exp_by_day[static_cast<size_t>(day)] += last_exp;
      knighted = v.knighted;
    }
    for (int d = day + 1; d <= kLongestCareer; ++d)
      p.exp_by_day[static_cast<size_t>(d)] += last_exp;
    p.days += day;
    p.weapon += career.record().weapon;
    p.armor += career.record().armor;
    if (knighted) ++p.knighted;
  }
  return p;
}

// What selling a jewel and doing the quest again pays for each day that takes, over the
// gold of a day's fighting, on the level where that is most: with the keeper's own pay
// and the quest items bought again for a plan that sells, else with the keeper's offer for
// the plan's gear and the days and items `seller` took to do the quest again. A negative
// number when nothing was sold.
double keeper_ratio(const PlanSums& p, const PlanSums& seller, const double quest_gold[13],
                    int* worst) {
  double most = -1;
  for (int l = 1; l <= 12; ++l) {
    const LevelSums& s = p.level[l];
    const LevelSums& q = seller.level[l];
    if (q.sales == 0 || s.days == 0 || s.fight_gold <= 0) continue;
    const double redo_days = q.redo_days / q.sales;
    const double pay = s.sales > 0 ? s.keeper_gold / s.sales : s.offers / s.days - quest_gold[l];
    const double ratio = pay / redo_days / (s.fight_gold / s.days);
    if (ratio > most) {
      most = ratio;
      *worst = l;
    }
  }
  return most;
}

void print_table(const std::string& label, const std::vector<PlanSums>& sums,
                 const double quest_gold[13], bool levels) {
  const PlanSums* seller = &sums.back();
  for (const PlanSums& p : sums)
    if (p.strategy == balance::Strategy::quester) seller = &p;
  std::printf("%s\n\n", label.c_str());
  std::printf(
      "| strategy | careers | knighted | days to knighthood | days per level | deaths |"
      " deaths a week | worst level: days with a death | a redo for the keeper a day / a"
      " day's fighting | weapon, armor at the end |\n");
  std::printf("|---|---|---|---|---|---|---|---|---|---|\n");
  for (const PlanSums& p : sums) {
    int worst = 0;
    double worst_share = 0;
    for (int l = 1; l <= 12; ++l)
      if (p.level[l].days > 0 && p.level[l].death_days / p.level[l].days > worst_share) {
        worst_share = p.level[l].death_days / p.level[l].days;
        worst = l;
      }
    int keeper_level = 0;
    const double ratio = keeper_ratio(p, *seller, quest_gold, &keeper_level);
    char keeper[48] = "-";
    if (ratio >= 0) std::snprintf(keeper, sizeof keeper, "%.2f (level %d)", ratio, keeper_level);
    const double n = p.careers;
    std::printf(
        "| %s | %d | %.0f %% | %.1f | %.2f | %.1f | %.2f | %.0f %% (level %d) | %s | %.1f, %.1f |\n",
        p.name.c_str(), p.careers, 100.0 * p.knighted / n, p.days / n, p.days / n / 12,
        p.deaths / n, 7.0 * p.deaths / p.days, 100.0 * worst_share, worst, keeper, p.weapon / n,
        p.armor / n);
  }
  std::printf("\n");
  if (!levels) return;
  for (const PlanSums& p : sums) {
    std::printf("%s, per level:\n\n", p.name.c_str());
    std::printf(
        "| level | days | days with a death | fight gold a day | keeper's offer | keeper's gold |"
        " redo days |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    const double n = p.careers;
    for (int l = 1; l <= 12; ++l) {
      const LevelSums& s = p.level[l];
      if (s.days == 0) continue;
      std::printf("| %d | %.2f | %.0f %% | %.0f | %.0f | %.0f | %.2f |\n", l, s.days / n,
                  100.0 * s.death_days / s.days, s.fight_gold / s.days, s.offers / s.days,
                  s.keeper_gold / n, s.redo_days / n);
    }
    std::printf("\n");
  }
}

// The experience against the day for every plan of every directory, as an SVG picture
// (or PNG, for a name ending .png) drawn by gnuplot; false when gnuplot cannot be run.
bool plot(const std::string& out, const std::vector<std::string>& labels,
          const std::vector<std::vector<PlanSums>>& all) {
  FILE* gp = popen("gnuplot", "w");
  if (!gp) return false;
  int last_day = 0;
  for (const auto& sums : all)
    for (const PlanSums& p : sums) {
      const int mean_days = static_cast<int>(p.days / p.careers + 0.5);
      if (mean_days > last_day) last_day = mean_days;
    }
  last_day = last_day + 5 < kLongestCareer ? last_day + 5 : kLongestCareer;
  const bool png = out.size() > 4 && out.compare(out.size() - 4, 4, ".png") == 0;
  std::fprintf(
      gp, png ? "set terminal pngcairo size 1060,560 font 'sans,10'\n"
              : "set terminal svg size 1060,560 dynamic font 'sans,12' background '#ffffff'\n");
  std::fprintf(gp, "set output '%s'\n", out.c_str());
  std::fprintf(gp, "set title 'Mean experience against the day, to the first knighthood'\n");
  std::fprintf(gp,
               "set xlabel 'day'\nset ylabel 'experience'\nset key outside right top\nset grid\n");
  std::fprintf(gp, "set xrange [0:%d]\nset yrange [0:*]\nset format y '%%.0f'\n", last_day);
  // The experience the king asks for the knighthood.
  std::fprintf(gp, "set arrow from 0,%ld to %d,%ld nohead dt 3 lc rgb '#777777'\n",
               needed_exper(12), last_day, needed_exper(12));
  std::fprintf(
      gp,
      "set label \"the king's %ld for the knighthood\" at 1,%ld offset 0,0.7 tc rgb '#555555'\n",
      needed_exper(12), needed_exper(12));
  const char* colours[] = {"#1f77b4", "#d62728", "#9467bd", "#2ca02c", "#ff7f0e"};
  std::string cmd = "plot";
  for (size_t d = 0; d < all.size(); ++d)
    for (size_t p = 0; p < all[d].size(); ++p) {
      const bool dashed = all.size() > 1 && d == 0;
      char part[256];
      std::snprintf(part, sizeof part, "%s '-' with lines lw 2 dt %d lc rgb '%s' title '%s, %s'",
                    cmd == "plot" ? "" : ",", dashed ? 2 : 1, colours[p % 5],
                    all[d][p].name.c_str(), labels[d].c_str());
      cmd += part;
    }
  std::fprintf(gp, "%s\n", cmd.c_str());
  for (const auto& sums : all)
    for (const PlanSums& p : sums) {
      std::fprintf(gp, "0 0\n");
      for (int day = 1; day <= last_day; ++day)
        std::fprintf(gp, "%d %.0f\n", day, p.exp_by_day[static_cast<size_t>(day)] / p.careers);
      std::fprintf(gp, "e\n");
    }
  return pclose(gp) == 0;
}

int usage() {
  std::fprintf(
      stderr,
      "usage: zorv_balance [--careers N] [--levels] [--plot OUT.svg] GAMEDIR[=LABEL] ...\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  int careers = 200;
  bool levels = false;
  std::string plot_file;
  std::vector<std::string> dirs, labels;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--careers" && i + 1 < argc) {
      careers = std::atoi(argv[++i]);
    } else if (a == "--levels") {
      levels = true;
    } else if (a == "--plot" && i + 1 < argc) {
      plot_file = argv[++i];
    } else if (a.rfind("--", 0) == 0) {
      return usage();
    } else {
      const size_t eq = a.find('=');
      std::string dir = a.substr(0, eq);
      if (dir.back() != '/') dir += '/';
      dirs.push_back(dir);
      labels.push_back(eq == std::string::npos ? dir : a.substr(eq + 1));
    }
  }
  if (dirs.empty() || careers < 1) return usage();

  std::vector<std::vector<PlanSums>> all;
  for (size_t d = 0; d < dirs.size(); ++d) {
    balance::Installation inst;
    std::string error;
    if (!inst.load(dirs[d], error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return 1;
    }
    std::vector<PlanSums> sums;
    int index = 0;
    for (const balance::Plan& plan : balance::plans())
      sums.push_back(play_plan(inst, plan, index++, careers));
    // The gold a level's three items and key cost at the exchange's rate.
    double quest_gold[13] = {};
    for (int l = 1; l <= 12; ++l)
      for (int b = 4 * l - 3; b <= 4 * l; ++b)
        quest_gold[l] += inst.story[static_cast<size_t>(b)].amt_item / 100.0;
    print_table(labels[d], sums, quest_gold, levels);
    all.push_back(sums);
  }
  if (!plot_file.empty() && !plot(plot_file, labels, all)) {
    std::fprintf(stderr, "gnuplot could not draw %s\n", plot_file.c_str());
    return 1;
  }
  return 0;
}
