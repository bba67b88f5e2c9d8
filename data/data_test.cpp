// Checks the built game directory: every record fits its fields and plays its role, every
// screen fits the caller's screen and leaves room for what the game prints itself, and the
// converter refuses what would not fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "data/tools/data_sources.h"
#include "records/field.h"
#include "records/record_file.h"
#include "records/text_file.h"

namespace {

// File names are appended to both paths with no separator, so the build must pass directories that
// end in '/'.
const std::string kGame = ZORV_GAME_DIR;
const std::string kData = ZORV_DATA_DIR;

// Indexed by level, 1 to 12. The empty slot 0 keeps the index equal to the level: record 4 gives
// (4 + 3) / 4 = 1, Sapphire, and record 48 gives 12, Vaelbrand.
const char* const kTreasure[] = {"",         "Sapphire", "Aquamarine", "Ruby", "Emerald",
                                 "Amethyst", "Onyx",     "Garnet",     "Opal", "Topaz",
                                 "Diamond",  "Spinet",   "Vaelbrand"};

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. A failed read is
// recorded and the caller goes on with whatever `bytes` holds, so tests that index into records
// assert the size first.
std::string read_file(const std::string& path) {
  std::string bytes;
  EXPECT_TRUE(read_whole_file(path, bytes)) << path;
  return bytes;
}

// True when the field holds its terminating zero inside its width.
template <size_t N>
bool terminated(const char (&field)[N]) {
  // memchr stops after N bytes, where strlen would run on past a field that has no zero.
  return std::memchr(field, 0, N) != nullptr;
}

// Measures with the converter's own visible_width instead of the byte count, so these tests and
// the converter agree on what a column is.
size_t widest_line(const std::string& text) {
  size_t w = 0;
  for (const std::string& l : split_lines(text)) w = std::max(w, data_sources::visible_width(l));
  return w;
}

// ---------------------------------------------------------------------------------------
// Story sets

std::vector<std::vector<gameitem>> story_sets() {
  // Each set is 49 records: record 0, then four for each of the 12 levels, three items and a key.
  // The tests below find a level's records by that arithmetic, so the order in the file matters.
  std::vector<std::vector<gameitem>> sets;
  for (int s = 1; s <= 3; ++s) {
    char name[16];
    std::snprintf(name, sizeof name, "item_%02d.dat", s);
    std::string bytes = read_file(kGame + name);
    EXPECT_EQ(bytes.size(), 49 * gameitem::kSize) << name;
    sets.push_back(decode_records<gameitem>(bytes));
  }
  return sets;
}

// Walks the records by index: 0 stands alone, a multiple of 4 is a level's key, and the others
// have a person who wants something. The checks before the split at record 0 hold for all 49.
TEST(StorySets, EveryRecordFitsItsFieldsAndRole) {
  auto sets = story_sets();
  ASSERT_EQ(sets.size(), 3u);
  for (size_t s = 0; s < sets.size(); ++s) {
    for (int b = 0; b < 49; ++b) {
      const gameitem& g = sets[s][b];
      SCOPED_TRACE("story set " + std::to_string(s + 1) + " record " + std::to_string(b));
      // Comes before any text is taken from the fields, since every later check relies on the
      // terminating zeros. As an ASSERT it ends the whole test, not just this record.
      ASSERT_TRUE(terminated(g.placename) && terminated(g.placedes) && terminated(g.item_their) &&
                  terminated(g.helpname) && terminated(g.helpdes) && terminated(g.helpawnser));
      std::string place(field_text(g.placename)), inside(field_text(g.placedes));
      std::string item(field_text(g.item_their)), person(field_text(g.helpname));
      std::string story(field_text(g.helpdes)), answer(field_text(g.helpawnser));

      // The street shows "You look ahead and see a %s." and the shop "%s%.2f".
      ASSERT_FALSE(place.empty());
      // The sentence has a fixed "a", so a place such as "inn" would read wrongly. U is left out
      // of the list, which lets "university" pass. The name must be known not to be empty here:
      // its first character would be a zero, and strchr finds the terminator.
      EXPECT_EQ(std::strchr("AEIOaeio", place[0]), nullptr) << place;
      EXPECT_LE(place.size(), 50u);
      ASSERT_FALSE(inside.empty());
      // The price is printed straight after this text, so "It costs $" becomes "It costs $10.50".
      // A space or line end after the sign would split the two.
      EXPECT_EQ(inside.back(), '$');
      EXPECT_LE(widest_line(inside), 79u);
      // The last line shares its row with the price. 70 of 79 columns leaves nine, enough for
      // 999999.99.
      EXPECT_LE(split_lines(inside).back().size(), 70u);
      EXPECT_LE(split_lines(inside).size(), 6u);
      // A '~' starts a colour code in the texts, and these four fields must hold none.
      for (const std::string& t : {place, inside, item, person})
        EXPECT_EQ(t.find('~'), std::string::npos) << t;
      EXPECT_FALSE(item.empty());
      EXPECT_GT(g.amt_item, 0.0f);

      // Record 0 must leave the loop body here: 0 % 4 is 0, so it would otherwise be taken for a
      // key record, with level (0 + 3) / 4 = 0.
      if (b == 0) {
        EXPECT_TRUE(person.empty() && story.empty() && answer.empty());
        continue;
      }
      // Divides by four and rounds up: records 1 to 4 give level 1, record 5 gives 8 / 4 = 2 and
      // record 48 gives 51 / 4 = 12.
      int level = (b + 3) / 4;
      EXPECT_FALSE(story.empty());
      EXPECT_FALSE(answer.empty());
      EXPECT_LE(split_lines(story).size(), 5u);
      EXPECT_LE(split_lines(answer).size(), 2u);
      EXPECT_LE(widest_line(story), 79u);
      EXPECT_LE(widest_line(answer), 79u);
      if (b % 4 == 0) {
        // The key record: no person; the gate's text and the treasure behind it.
        EXPECT_TRUE(person.empty());
        EXPECT_NE(answer.find(kTreasure[level]), std::string::npos) << answer;
      } else {
        EXPECT_FALSE(person.empty());
        EXPECT_LE(person.size(), 40u);
        // After items 1 and 3 the person brags on the talk wall in at most 99 characters,
        // 42 of them fixed and up to 24 for the alias.
        if (b % 4 != 2) {
          // 99 - 42 - 24 leaves 33 characters for person and item together, the same limit the
          // converter reports for the talk wall. The second item of a level, b % 4 == 2, is
          // exempt.
          EXPECT_LE(42 + 24 + person.size() + item.size(), 99u) << person;
        }
      }
    }
  }
}

TEST(StorySets, PricesFitTheDailyExchange) {
  // A player changes at most level x 50 gold a day at $100 a piece. A level's three items
  // and its key cost more than two days' exchange and at most three: with the new
  // allowance the king gives on the day he raises a player, the quest takes that day and
  // the next, while doing it again for the jewel keeper takes three.
  for (const auto& set : story_sets()) {
    EXPECT_LE(set[0].amt_item, 5 * 50 * 100.0f / 5);  // a grenade: a fifth of a day at level 1
    for (int level = 1; level <= 12; ++level) {
      // At level 1 a day is 5000, so the four prices must add up to more than 10000 and at most
      // 15000. At level 12 a day is 60000 and the window is 120000 to 180000.
      const float day = level * 50 * 100.0f;
      float sum = 0;
      // Level 3 covers records 9 to 12, the last of them its key.
      for (int b = 4 * level - 3; b <= 4 * level; ++b) sum += set[b].amt_item;
      EXPECT_GT(sum, 2 * day) << "level " << level;
      EXPECT_LE(sum, 3 * day) << "level " << level;
    }
  }
}

// Ties three sources together: the key's name in the first story set is the reference, the other
// sets must repeat it, and the plain picture of that level must contain it in capitals. Renaming a
// key means changing all of them.
TEST(StorySets, EachLevelKeyMatchesItsPictureInEveryStorySet) {
  auto sets = story_sets();
  for (int level = 1; level <= 12; ++level) {
    std::string key(field_text(sets[0][4 * level].item_their));
    for (const auto& set : sets) EXPECT_EQ(field_text(set[4 * level].item_their), key);
    // The book's picture of the key names it.
    std::string picture = read_file(kGame + "zrvkey" + std::to_string(level) + ".asc");
    std::string upper = key;
    // toupper is undefined for negative values, which a plain char above 127 can be, hence the
    // cast through unsigned char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_NE(picture.find(upper), std::string::npos) << key;
  }
}

// ---------------------------------------------------------------------------------------
// Monsters, configuration, texts

TEST(Monsters, EveryLevelHasTwelveWithinTheEditorsRanges) {
  for (int level = 1; level <= 12; ++level) {
    char name[16];
    std::snprintf(name, sizeof name, "level_%02d.dat", level);
    std::string bytes = read_file(kGame + name);
    // An ASSERT, because the twelve records are decoded from these bytes next.
    ASSERT_EQ(bytes.size(), 12 * monster::kSize) << name;
    std::set<std::string> names;
    for (const monster& m : decode_records<monster>(bytes)) {
      SCOPED_TRACE(std::string(name) + " " + std::string(field_text(m.mdes)));
      ASSERT_TRUE(terminated(m.mname) && terminated(m.mdes) && terminated(m.mweapon) &&
                  terminated(m.pre));
      std::string pre(field_text(m.pre)), des(field_text(m.mdes));
      // The article is stored apart from the name. The empty one is for names that take none; the
      // source files write it as "-".
      EXPECT_TRUE(pre == "" || pre == "a" || pre == "the") << pre;
      ASSERT_FALSE(des.empty());
      if (pre == "a") {
        // Unlike the check on place names, U counts as a vowel here, so "a unicorn" would be
        // refused.
        EXPECT_EQ(std::strchr("AEIOUaeiou", des[0]), nullptr);
      }
      EXPECT_FALSE(field_text(m.mweapon).empty());
      // The set is made anew for each level, so a name must be unique within its level but may
      // come back on another one.
      EXPECT_TRUE(names.insert(des).second) << "twice";
      // Hit points are one to six steps of 10 x level. On level 2 that is 20, 40 and so on up to
      // 120, so 130 and 50 both fail.
      EXPECT_TRUE(m.mhitpt >= 10 * level && m.mhitpt <= 60 * level && m.mhitpt % (10 * level) == 0)
          << m.mhitpt;
      // Strength and defence are one to six steps of the level itself: 3, 6, 9, 12, 15 or 18 on
      // level 3.
      for (int v : {m.mstrenth, m.mdefence})
        EXPECT_TRUE(v >= level && v <= 6 * level && v % level == 0) << v;
    }
  }
}

TEST(Config, HoldsTheGameSettingsAndNamesForEveryItem) {
  std::string bytes = read_file(kGame + "zorv.cfg");
  ASSERT_EQ(bytes.size(), config::kSize);
  config c = decode_records<config>(bytes)[0];
  // The same three values the converter accepts for fights_max; a new choice has to be allowed in
  // both places.
  EXPECT_TRUE(c.fights_max == 10 || c.fights_max == 15 || c.fights_max == 20);
  EXPECT_GE(c.max_users, 20);
  EXPECT_LE(c.max_users, 99);
  EXPECT_EQ(c.start_money, 500);
  EXPECT_EQ(c.max_days_off, 15);
  // The path points into the game directory, or is empty where that does not fit.
  std::string path(field_text(c.zorv_path));
  if (kGame.size() <= 59) {
    EXPECT_EQ(path, kGame);
    EXPECT_EQ(std::string(field_text(c.bull_path_ans)).rfind(kGame, 0), 0u);
  } else {
    EXPECT_EQ(path, "");
  }
  // One set serves armor and weapons, so all 30 names must differ: a weapon may not share its name
  // with a piece of armor either.
  std::set<std::string> names;
  for (int k = 0; k < 15; ++k)
    for (const char* n : {c.armor[k], c.weapon[k]}) {
      // `n` is a plain pointer here, because the braced list turns the arrays into pointers. The
      // width can't be deduced from it and is passed by hand, so the 40 must follow the width of
      // the fields.
      std::string s(field_text(n, 40));
      EXPECT_FALSE(s.empty());
      EXPECT_LE(s.size(), 24u);
      EXPECT_TRUE(names.insert(s).second) << s;
    }
}

TEST(Texts, BallTextsNameTheKnightAndFitTheBuffer) {
  for (int n = 1; n <= 3; ++n) {
    std::string bytes = read_file(kGame + "kingb_0" + std::to_string(n) + ".txt");
    EXPECT_LT(bytes.size(), 4500u);
    // The byte 0x8E marks where the knight's name goes; the converter writes it in place of
    // {knight}.
    EXPECT_NE(bytes.find('\x8E'), std::string::npos);
    // Taking the line ends to LF and back gives the same bytes if each one was CR LF. A lone LF
    // would come back as CR LF and differ.
    EXPECT_EQ(to_dos_text(from_dos_text(bytes)), bytes) << "CR LF line ends";
  }
  std::string intro = read_file(kGame + "zorvint.txt");
  EXPECT_GT(intro.size(), 2000u);
  EXPECT_EQ(to_dos_text(from_dos_text(intro)), intro);
  EXPECT_LE(widest_line(from_dos_text(intro)), 79u);
}

// The installed ball texts, kingb_01.txt upwards.
std::vector<std::string> ball_texts() {
  std::vector<std::string> texts;
  // The first missing number ends the list, so the files must be numbered without a gap: with
  // kingb_04.txt gone, kingb_05.txt would not be checked.
  for (int n = 1;; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "kingb_%02d.txt", n);
    std::string bytes;
    // Calls read_whole_file directly because a missing file is the normal end here, while
    // read_file would record it as a test failure.
    if (!read_whole_file(kGame + name, bytes)) break;
    texts.push_back(from_dos_text(bytes));
  }
  return texts;
}

// The words of `text` in lower case, colour codes taken out.
std::vector<std::string> words_of(const std::string& text) {
  // Starts with one empty word so that back() is valid from the first letter on. Whatever isn't a
  // letter opens another empty word, and the empty ones are dropped at the end. "Hail, ~2Sir!"
  // gives "hail" and "sir".
  std::vector<std::string> words(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '~') {
      // Steps over the code character after the '~', so a colour code counts as a break between
      // words and adds nothing to them.
      ++i;
      words.emplace_back();
    } else if (std::isalpha(c)) {
      words.back() += static_cast<char>(std::tolower(c));
    } else {
      words.emplace_back();
    }
  }
  // std::remove only moves the kept words to the front; erase then cuts off the leftover tail.
  words.erase(std::remove(words.begin(), words.end(), std::string()), words.end());
  return words;
}

TEST(Texts, EveryBallTextFitsItsPageAndNamesNoCount) {
  // The text is picked by the knighthood number over the installed files in turn, so a
  // text that counts would be wrong for every knight after the last file.
  static const std::set<std::string> kCounts = {
      "once",   "twice", "thrice", "again",   "another", "first", "second", "third",
      "fourth", "fifth", "sixth",  "seventh", "eighth",  "ninth", "tenth",  "one",
      "two",    "three", "four",   "five",    "six",     "seven", "eight",  "nine",
      "ten",    "times", "time",   "more",    "last"};
  const std::vector<std::string> texts = ball_texts();
  ASSERT_GE(texts.size(), 3u);
  for (size_t n = 0; n < texts.size(); ++n) {
    SCOPED_TRACE("ball text " + std::to_string(n + 1));
    const std::string& text = texts[n];
    // Shown on a cleared screen, then the pause two rows below: at most 20 lines keeps
    // it on one page, under the <More> that putscol gives at the 21st line feed.
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 20);
    // Measures the worst case: each name mark is one byte in the file but may print as 24
    // characters, the longest alias. The loop ends because the K's contain no mark.
    std::string named = text;
    for (size_t at; (at = named.find('\x8E')) != std::string::npos;)
      named.replace(at, 1, std::string(24, 'K'));
    EXPECT_LE(widest_line(named), 79u);
    // Compares whole words, so "someone" passes although it contains "one".
    for (const std::string& w : words_of(text)) EXPECT_EQ(kCounts.count(w), 0u) << w;
  }
}

// ---------------------------------------------------------------------------------------
// Screens

// What an ANSI terminal of 80 columns shows after a screen file.
struct Terminal {
  // Rows and columns count from 1, as in ANSI cursor sequences, so the cells have a spare row 0
  // and column 0.
  static constexpr int kCols = 80, kRows = 25;
  std::vector<std::string> cells = std::vector<std::string>(kRows + 1, std::string(kCols + 1, ' '));
  int row = 1, col = 1;
  int widest = 0, lowest = 0;  // furthest column and row written to
  bool bad_sequence = false;

  void put(char c) {
    // The furthest position is noted before the bounds check, so text that runs off the screen
    // isn't stored but still shows in `widest` and `lowest`. There is no wrapping: an 81st
    // character on a row gives widest = 81, which the test then refuses.
    widest = std::max(widest, col);
    lowest = std::max(lowest, row);
    if (row <= kRows && col <= kCols) cells[row][col] = c;
    ++col;
  }
  void run(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size(); ++i) {
      char c = bytes[i];
      if (c == '\r') {
        // Carriage return and line feed act separately: a lone LF goes down but keeps the column,
        // so text after it starts where the row above ended.
        col = 1;
      } else if (c == '\n') {
        ++row;
      } else if (c == 27) {
        if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
          // Just the escape byte is skipped; what follows it is then written as ordinary text.
          bad_sequence = true;
          continue;
        }
        size_t j = i + 2;
        // Starts with one zero so that a sequence without numbers still has p[0]. For "5;12" the
        // first entry grows to 5, the ';' adds a new zero, and that becomes 12.
        std::vector<int> p(1, 0);
        while (j < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[j])) || bytes[j] == ';')) {
          if (bytes[j] == ';')
            p.push_back(0);
          else
            p.back() = p.back() * 10 + (bytes[j] - '0');
          ++j;
        }
        if (j >= bytes.size()) {
          bad_sequence = true;
          // The file ended inside a sequence, so there is no final letter to act on and nothing
          // left to read.
          break;
        }
        // A missing or zero count means one step, so "ESC[C" and "ESC[0C" both move right by one.
        int n = std::max(1, p[0]);
        switch (bytes[j]) {
          case 'H':
          case 'f':
            // Missing or zero coordinates mean 1, so a bare "ESC[H" goes to the top left corner.
            row = std::max(1, p[0]);
            col = p.size() > 1 ? std::max(1, p[1]) : 1;
            break;
          case 'A': row = std::max(1, row - n); break;
          // Moves down and right aren't clamped. The cursor may stand outside the screen without
          // harm as long as nothing is written there; a write there shows in `lowest` or `widest`.
          case 'B': row += n; break;
          case 'C': col += n; break;
          case 'D': col = std::max(1, col - n); break;
          case 'J':
            // Blanks the cells but leaves the cursor, `widest` and `lowest` alone, so text that
            // overran before a clear is still caught.
            for (auto& r : cells) r.assign(kCols + 1, ' ');
            break;
          // Colours are accepted and ignored, since the checks look at positions and characters
          // alone.
          case 'm': break;
          // Any other final letter counts as an error, which limits screen files to the sequences
          // handled here.
          default: bad_sequence = true;
        }
        // Leaves i on the final letter; the loop's own ++i then moves past it.
        i = j;
      } else {
        put(c);
      }
    }
  }
  // Both ends are included and columns past 80 are ignored. The row is used as an index without a
  // check, so it must not exceed kRows.
  bool blank(int r, int from, int to) const {
    for (int c = from; c <= to && c <= kCols; ++c)
      if (cells[r][c] != ' ') return false;
    return true;
  }
};

// Text of a screen without its escape sequences.
std::string visible_text(const std::string& bytes) {
  std::string out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == 27) {
      while (i < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[i]))) ++i;
      while (i < bytes.size() && !std::isalpha(static_cast<unsigned char>(bytes[i]))) ++i;
      // The scan stops on the letter that ends the sequence, and the loop's ++i drops that letter
      // too.
      continue;
    }
    out += bytes[i];
  }
  return out;
}

// Row and columns count from 1 and `to` is included, matching Terminal::blank.
struct Area {
  int row, from, to;  // where the game prints on top of the screen
};

// What one screen promises the game. An offset of 0 in `after` means the game goes on printing on
// the cursor's own row, so just the part right of the cursor has to be blank.
struct Screen {
  std::string name;
  std::string keys;        // menu keys the screen offers as "(X)"
  std::vector<Area> free;  // fixed places the game prints at
  std::vector<int> after;  // line breaks after which the game prints below the file
  bool question = false;   // ends with the question the game reads Y or N for
  int start_row = 1;       // where the cursor stands before the file is sent
};

std::vector<Screen> screens() {
  // Both screen tests run over this table, so each name needs an .ans and an .asc file with the
  // same menu keys. A changed print position in the game belongs in `free` or `after` here.
  std::vector<Screen> s = {
      {"ZORVOPEN", "", {}, {}},
      {"zorv1", "", {}, {}},
      {"zorv2", "", {}, {}},
      {"zorv3", "", {}, {}},
      {"zrvintro", "ILPRSV", {}, {0, 2}, false, 2},
      {"zorvmen1", "*ABCDHLPRSTUVWY", {}, {2, 4}},
      {"hillsmen", "", {}, {2}},
      {"airport1", "CDHNLRVWG", {{11, 13, 70}, {23, 13, 40}}, {}},
      {"zorvmen2", "GTR", {}, {2}},
      {"zorvmenc", "GTRC", {}, {2}},
      {"zorvbar", "DEPTR", {}, {1}},
      {"timemod1", "", {{12, 12, 15}}, {}},
      {"timemod2", "", {{12, 12, 15}}, {}},
      {"skyline", "", {}, {4, 5, 6, 7}},
  };
  for (int n = 2; n <= 5; ++n)
    s.push_back({"airport" + std::to_string(n), "BLRVWG", {{8, 15, 70}, {23, 15, 40}}, {}});
  for (int n = 1; n <= 12; ++n) s.push_back({"zrvkey" + std::to_string(n), "", {}, {1, 3}, true});
  return s;
}

TEST(Screens, AnsiScreensFitAndLeaveRoomForTheGame) {
  for (const Screen& s : screens()) {
    SCOPED_TRACE(s.name + ".ans");
    std::string bytes = read_file(kGame + s.name + ".ans");
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find('\x1A'), std::string::npos) << "Ctrl-Z would end the file";
    ASSERT_GE(bytes.size(), 4u);
    // Without the reset, what the game prints next would take on the screen's last colour. The
    // length is asserted first because size() - 4 would wrap around on a shorter file.
    EXPECT_EQ(bytes.substr(bytes.size() - 4), "\x1b[0m") << "ends with a colour reset";
    Terminal t;
    t.row = s.start_row;
    t.col = s.start_row == 2 ? 27 : 1;  // the opening menu follows the date and time
    t.run(bytes);
    EXPECT_FALSE(t.bad_sequence);
    EXPECT_LE(t.widest, 80);
    EXPECT_LE(t.lowest, 23);
    for (const Area& a : s.free) EXPECT_TRUE(t.blank(a.row, a.from, a.to)) << "row " << a.row;
    for (int k : s.after) {
      EXPECT_LE(t.row + k, 23) << "the game's line " << k << " rows below the file";
      // The failed expectation above doesn't stop the test, so this keeps a row below the screen
      // from being used as an index into the cells.
      if (t.row + k <= 23) {
        EXPECT_TRUE(t.blank(t.row + k, k == 0 ? t.col : 1, 79)) << "row " << t.row + k;
      }
    }
    std::string text = visible_text(bytes);
    for (char k : s.keys) EXPECT_NE(text.find(std::string("(") + k + ")"), std::string::npos) << k;
    if (s.question) {
      // Trailing spaces are cut off first, as a question may leave a gap before the answer.
      std::string end = text.substr(0, text.find_last_not_of(' ') + 1);
      EXPECT_EQ(end.back(), '?');
      EXPECT_TRUE(t.blank(t.row, t.col, 79)) << "room for the answer";
    }
  }
}

TEST(Screens, PlainScreensCarryTheSameMenus) {
  for (const Screen& s : screens()) {
    SCOPED_TRACE(s.name + ".asc");
    std::string text = from_dos_text(read_file(kGame + s.name + ".asc"));
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    // Accepts the line feed and 0x20 to 0x7E. Bytes from 0x80 up fail whether char is signed or
    // not, and so does a carriage return that from_dos_text left in.
    for (char c : text) EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << int(c);
    EXPECT_LE(widest_line(text), 79u);
    EXPECT_LE(split_lines(text).size(), 23u);
    for (char k : s.keys) EXPECT_NE(text.find(std::string("(") + k + ")"), std::string::npos) << k;
    if (s.question) {
      // Only spaces are skipped, so a line end after the question mark fails too: the answer has
      // to be typed on the same row.
      EXPECT_EQ(text.substr(text.find_last_not_of(' '), 1), "?");
    }
  }
}

// ---------------------------------------------------------------------------------------
// The converter refuses what does not fit

// A valid story set source, as lines, so that one case can change one value.
std::vector<std::string> valid_story_lines() {
  // Each entry is one source line. A line indented by two spaces continues the value above it, so
  // `inside` parses to "A shop.\nIt costs $". Cases rely on that pair of lines when they replace
  // or delete one.
  std::vector<std::string> l;
  for (int b = 0; b < 49; ++b) {
    l.push_back("== " + std::to_string(b));
    // The city follows from the record index: record 12 gives 12 % 5 + 1 = 3.
    l.push_back(std::string("city: ") + data_sources::city_name(b % 5 + 1));
    l.push_back("place: shop " + std::to_string(b));
    l.push_back("inside: A shop.");
    l.push_back("  It costs $");
    l.push_back("item: thing " + std::to_string(b));
    l.push_back("price: 10.50");
    if (b == 0) continue;
    if (b % 4 == 0) {
      l.push_back("gate: A gate.");
      l.push_back("opens: It opens.");
    } else {
      l.push_back("person: man " + std::to_string(b));
      l.push_back("story: I want a thing.");
      l.push_back("answer: Thank you.");
    }
  }
  return l;
}

// Index of the first line of record `b` that starts with `key`.
size_t find_line(const std::vector<std::string>& l, int b, const std::string& key) {
  // Finds the record's header, then searches down from it, the header included, so the key "== "
  // returns the header itself. There is no end check: the key must exist in that record, or the
  // search runs on into the next ones.
  size_t i = std::find(l.begin(), l.end(), "== " + std::to_string(b)) - l.begin();
  while (l[i].rfind(key, 0) != 0) ++i;
  return i;
}

std::string join(const std::vector<std::string>& l) {
  std::string s;
  for (const std::string& x : l) s += x + "\n";
  return s;
}

TEST(Converter, RefusesStoryFieldsThatDoNotFit) {
  std::vector<gameitem> out;
  std::string err;
  ASSERT_TRUE(data_sources::parse_story_set(join(valid_story_lines()), "t.txt", out, err)) << err;
  ASSERT_EQ(out.size(), 49u);
  EXPECT_EQ(field_text(out[5].helpname), "man 5");
  EXPECT_EQ(field_text(out[5].placedes), "A shop.\nIt costs $");

  // Six lines and their line ends fill placedes to its last byte: still taken whole.
  std::string l79(79, 'x');
  // Builds a text of 4 x 79 + fifth + 70 characters plus 5 line ends. With fifth = 8 that is 316 +
  // 8 + 70 + 5 = 399, which fits exactly; with 9 it is 400, one too many.
  auto inside_of = [&](size_t fifth) {
    return "inside: " + l79 + "\n  " + l79 + "\n  " + l79 + "\n  " + l79 + "\n  " +
           std::string(fifth, 'y') + "\n  " + std::string(69, 'z') + "$";
  };
  std::vector<std::string> full = valid_story_lines();
  size_t at = find_line(full, 7, "inside:");
  // Drops the old continuation line "  It costs $", because the new value brings its own lines.
  full.erase(full.begin() + at + 1);
  full[at] = inside_of(8);
  ASSERT_TRUE(data_sources::parse_story_set(join(full), "t.txt", out, err)) << err;
  EXPECT_EQ(field_text(out[7].placedes).size(), 399u);

  // The exact messages are compared, so a reworded error has to be changed here too. Length is
  // reported before width: a place of 81 characters breaks both the field's 80 and the screen's 50
  // but gets the length message, while 51 characters gets the one about columns.
  struct Case {
    int record;
    std::string key, value, error;
  } cases[] = {
      {7, "inside:", inside_of(9),
       "record 7: 'inside' (placedes) is 400 characters long; the field holds at most 399"},
      {3, "place:", "place: " + std::string(81, 'p'),
       "record 3: 'place' (placename) is 81 characters long; the field holds at most 80"},
      {4, "item:", "item: " + std::string(37, 'k'),
       "record 4: 'item' (item_their) is 37 characters long; the field holds at most 36"},
      {9, "answer:", "answer: " + std::string(162, 'a'),
       "record 9: 'answer' (helpawnser) is 162 characters long; the field holds at most 161"},
      {2, "story:", "story: 1\n  2\n  3\n  4\n  5\n  6",
       "record 2: 'story' (helpdes) has 6 lines; the screen has room for 5"},
      {3, "place:", "place: " + std::string(51, 'p'),
       "record 3: 'place' (placename) line 1 is 51 columns wide; at most 50 fit on the screen there"},
      {8, "gate:", "gate: A gate with ~x in it.",
       "record 8: 'gate' (helpdes) a '~' must be followed by one of the colour codes ! % & * 1-9 = ^"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> l = valid_story_lines();
    size_t i = find_line(l, c.record, c.key);
    if (c.key == "inside:") l.erase(l.begin() + i + 1);
    l[i] = c.value;
    EXPECT_FALSE(data_sources::parse_story_set(join(l), "t.txt", out, err)) << c.value;
    // i counts from 0 and messages count lines from 1. For a value of several lines, the line
    // reported is the one with its key.
    EXPECT_EQ(err, "t.txt:" + std::to_string(i + 1) + ": " + c.error);
  }
  // The rules of the records' roles.
  std::vector<std::string> l = valid_story_lines();
  size_t i = find_line(l, 12, "city:");
  l[i] = "city: Detroit";
  data_sources::parse_story_set(join(l), "t.txt", out, err);
  EXPECT_EQ(err,
            "t.txt:" + std::to_string(i + 1) +
                ": record 12: the place stands in Chicago (record index mod 5), not in 'Detroit'");
  l = valid_story_lines();
  i = find_line(l, 6, "inside:");
  // Changes the continuation line, yet the expected error names the line of the "inside:" key just
  // above it.
  l[i + 1] = "  no price sign";
  data_sources::parse_story_set(join(l), "t.txt", out, err);
  EXPECT_EQ(
      err,
      "t.txt:" + std::to_string(i + 1) +
          ": record 6: 'inside' (placedes) must end with \"$\": the price is printed right after it");
  // A key record has no person; a missing gate is named.
  l = valid_story_lines();
  i = find_line(l, 8, "gate:");
  l[i] = "person: a man";
  data_sources::parse_story_set(join(l), "t.txt", out, err);
  // A missing field has no line of its own, so the message points at the record's "== 8" header.
  EXPECT_EQ(err, "t.txt:" + std::to_string(find_line(l, 8, "== ") + 1) +
                     ": record 8: 'gate' is missing (a key record needs it)");
  l = valid_story_lines();
  i = find_line(l, 1, "person:");
  l[i] = "person: man with a long name";  // 20 + "thing 1" = 27: fits
  EXPECT_TRUE(data_sources::parse_story_set(join(l), "t.txt", out, err)) << err;
  l[i] = "person: man with a much longer name";  // 27 + 7 = 34: one too many
  data_sources::parse_story_set(join(l), "t.txt", out, err);
  // Two fields share the blame here, so this message also points at the record's header.
  EXPECT_EQ(err, "t.txt:" + std::to_string(find_line(l, 1, "== ") + 1) +
                     ": record 1: 'person' and 'item' together are 34 characters; the talk wall "
                     "line has room for 33");
}

TEST(Converter, RefusesMonstersOutsideTheEditorsRanges) {
  auto source = [](const std::string& row3) {
    std::string s = "level 2\n";
    for (int i = 0; i < 12; ++i)
      s += i == 3 ? row3 + "\n"
                  : std::to_string(i) + " | m" + std::to_string(i) +
                        " | a | beast | claws | 40 | 4 | 2\n";
    return s;
  };
  std::vector<monster> out;
  std::string err;
  // Takes the top of the range for level 2, hit points 6 x 20 and strength 6 x 2, and the bottom
  // for defence, so both ends must be accepted.
  ASSERT_TRUE(data_sources::parse_monsters(source("3 | bat | the | bat | wings | 120 | 12 | 2"),
                                           "l.txt", 2, out, err))
      << err;
  EXPECT_EQ(out[3].mhitpt, 120);
  EXPECT_EQ(field_text(out[3].pre), "the");
  struct Case {
    std::string row, error;
  } cases[] = {
      {"3 | bat | - | " + std::string(40, 'b') + " | wings | 40 | 2 | 2",
       "monster 3: the name (mdes) is 40 characters long; the field holds at most 39"},
      {"3 | bat | - | bat | " + std::string(35, 'w') + " | 40 | 2 | 2",
       "monster 3: the weapon (mweapon) is 35 characters long; the field holds at most 34"},
      {"3 | a-very-longs | - | bat | wings | 40 | 2 | 2",
       "monster 3: the short name (mname) is 12 characters long; the field holds at most 11"},
      {"3 | bat | an | bat | wings | 40 | 2 | 2",
       "monster 3: the article (pre) is \"a\", \"the\" or \"-\" for none, not \"an\""},
      {"3 | bat | a | bat | wings | 130 | 2 | 2",
       "monster 3: the hit points (mhitpt) must be 20, 40, ... up to 120 on level 2 (what the "
       "monster editor can set), not \"130\""},
      {"3 | bat | a | bat | wings | 40 | 3 | 2",
       "monster 3: the strength (mstrenth) must be 2, 4, ... up to 12 on level 2 (what the "
       "monster editor can set), not \"3\""},
      {"3 | bat | a | bat | wings | 40 | 2 | 14",
       "monster 3: the defence (mdefence) must be 2, 4, ... up to 12 on level 2 (what the "
       "monster editor can set), not \"14\""},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(data_sources::parse_monsters(source(c.row), "l.txt", 2, out, err));
    EXPECT_EQ(err, "l.txt:5: " + c.error);
  }
  EXPECT_FALSE(data_sources::parse_monsters(source("3 | bat | a | bat | wings | 40 | 2 | 2"),
                                            "l.txt", 3, out, err));
  EXPECT_EQ(err, "l.txt:1: this file is built as the monsters of level 3, but it says \"level 2\"");
}

TEST(Converter, ConfigPathsFallBackWhenTheDirectoryIsTooLong) {
  std::string src = read_file(kData + "zorv_cfg.txt");
  config c;
  std::vector<std::string> notes;
  std::string err;
  ASSERT_TRUE(data_sources::parse_config(src, "zorv_cfg.txt", "/srv/bbs/doors/zorv", c, notes, err))
      << err;
  // The directory is passed without a final '/', and the converter adds it.
  EXPECT_EQ(field_text(c.zorv_path), "/srv/bbs/doors/zorv/");
  EXPECT_EQ(field_text(c.bull_path_txt), "/srv/bbs/doors/zorv/bull.txt");
  EXPECT_TRUE(notes.empty());

  std::string deep = "/" + std::string(55, 'd');  // with '/' 57 fits; the bulletins do not
  ASSERT_TRUE(data_sources::parse_config(src, "zorv_cfg.txt", deep, c, notes, err)) << err;
  EXPECT_EQ(field_text(c.zorv_path), deep + "/");
  EXPECT_EQ(field_text(c.bull_path_ans), "bull.ans");
  // One note for each bulletin path that fell back to its bare file name: 57 characters plus the 8
  // of "bull.ans" or "bull.txt" make 65.
  EXPECT_EQ(notes.size(), 2u);

  // Emptied so that the next count belongs to that call alone. The directory is then 1 + 59 + 1 =
  // 61 characters, too long for zorv_path as well, which makes the third note.
  notes.clear();
  ASSERT_TRUE(data_sources::parse_config(src, "zorv_cfg.txt", deep + "dddd", c, notes, err));
  EXPECT_EQ(field_text(c.zorv_path), "");
  EXPECT_EQ(notes.size(), 3u);

  std::string bad = src;
  // Replaces as many characters as "fights_max = 15" has, which fits any of the allowed values
  // since all have two digits.
  bad.replace(bad.find("fights_max = "), std::string("fights_max = 15").size(), "fights_max = 25");
  EXPECT_FALSE(data_sources::parse_config(bad, "zorv_cfg.txt", "", c, notes, err));
  EXPECT_NE(err.find("'fights_max' must be 10, 15 or 20"), std::string::npos) << err;
  bad = src;
  size_t at = bad.find("armor 3 = ");
  // Adds 17 characters at the end of the line. The name in the source must have at least 8 of its
  // own for this to pass the limit of 24.
  bad.insert(bad.find('\n', at), " of the Long Name");
  EXPECT_FALSE(data_sources::parse_config(bad, "zorv_cfg.txt", "", c, notes, err));
  EXPECT_NE(err.find("'armor 3' must be a name of 1 to 24 characters"), std::string::npos) << err;
}

TEST(Converter, BallTextsNeedTheKnightAndTheRoom) {
  std::string out, err;
  ASSERT_TRUE(data_sources::build_ball_text("Hail, {knight}!\n", "b.txt", out, err)) << err;
  // {knight} turns into the single byte 0x8E and the line end into CR LF.
  EXPECT_EQ(out, "Hail, \x8E!\r\n");
  EXPECT_FALSE(data_sources::build_ball_text("Hail, knight!\n", "b.txt", out, err));
  EXPECT_EQ(err, "b.txt: the ball text never names the knight: put {knight} where the name goes");
  std::string big = "Hail, {knight}!\n";
  while (big.size() < 4500) big += "The music plays on and on and on.\n";
  // The source is at least 4500 characters long. Replacing {knight} saves seven bytes, but each of
  // the more than a hundred line ends gains one, so the built text is over the limit too.
  EXPECT_FALSE(data_sources::build_ball_text(big, "b.txt", out, err));
  EXPECT_NE(err.find("the game holds less than 4500"), std::string::npos) << err;
}

}  // namespace
