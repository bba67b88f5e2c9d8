/*
 * Turns the text sources of the game's data into records or DOS text and refuses what the record
 * or the screen cannot hold. The parse and build functions split their text into lines, check
 * them, and stop at the first fault by returning false with a message in err, which names the file
 * and, where one applies, the line. A story set takes two steps: parse_story_set gathers the raw
 * values of every record, and only when the count is right does finish_story_record check and copy
 * them. Output arguments may be half filled after a failure, so they count only when the result is
 * true.
 */
#include "data/tools/data_sources.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "records/field.h"
#include "records/text_file.h"

namespace data_sources {

namespace {

// "file:line: " in front of every message.
std::string where(const std::string& file, int line) {
  return file + ":" + std::to_string(line) + ": ";
}

// Strips blanks and tabs at both ends but no carriage return; lines that come through source_lines
// have lost theirs already.
std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) --e;
  return std::string(s.substr(b, e - b));
}

// Leaves the front of the line alone, because in a story source the leading blanks mark a line
// that continues a value.
std::string trim_right(std::string_view s) {
  size_t e = s.size();
  while (e > 0 && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(0, e));
}

// The source's lines without line ends (LF or CR LF).
std::vector<std::string> source_lines(std::string_view text) {
  std::vector<std::string> lines = split_lines(from_dos_text(text));
  // A line of nothing but blanks becomes empty here, so the parsers can skip it with a plain empty
  // test.
  for (std::string& l : lines) l = trim_right(l);
  return lines;
}

// Printable ASCII only: the files are code page 437, and a UTF-8 letter typed into a
// source would arrive there as two strange characters.
bool printable_ascii(std::string_view s, char* bad) {
  // The line feed is let through because a story value holds several lines in one string; a tab is
  // refused. bad may be null and is written only on failure.
  for (char c : s) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c != '\n' && (u < 0x20 || u > 0x7E)) {
      if (bad) *bad = c;
      return false;
    }
  }
  return true;
}

// Colour codes that the game's colour printer knows.
bool known_colour_code(char c) { return find_colour_code(c) != nullptr; }

// Checks the colour codes of a text that the game prints in colour.
bool colour_codes_ok(std::string_view s, std::string& why) {
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '~') continue;
    if (i + 1 >= s.size() || !known_colour_code(s[i + 1])) {
      why = "a '~' must be followed by one of the colour codes ! % & * 1-9 = ^";
      return false;
    }
    // Steps over the code character, so that only the start of a pair is looked at: "a~1b" passes,
    // while a '~' at the very end fails above.
    ++i;
  }
  return true;
}

// The whole trimmed text must be a number in range: "12x", "+5", an empty text and a value too
// large for long all fail. v may have been written even on failure, as with "12x".
bool parse_int(std::string_view s, long& v) {
  std::string t = trim(s);
  if (t.empty()) return false;
  const char* b = t.data();
  const char* e = b + t.size();
  auto [p, ec] = std::from_chars(b, e, v);
  return ec == std::errc() && p == e;
}

// A price in dollars: digits with at most two decimals.
bool parse_price(std::string_view s, float& v) {
  std::string t = trim(s);
  // Without a point, dot is npos and the whole text becomes the dollars. "12", "12." and "12.5"
  // pass; ".50" has no dollars and "1.234" has too many decimals, so both fail.
  size_t dot = t.find('.');
  std::string whole = t.substr(0, dot);
  std::string cents = dot == std::string::npos ? "" : t.substr(dot + 1);
  if (whole.empty() || whole.size() > 7 || cents.size() > 2) return false;
  for (char c : whole + cents)
    if (c < '0' || c > '9') return false;
  // The digits have been checked by now, so strtof sees no sign, exponent or stray letter. Zero
  // passes here and is refused by finish_story_record.
  v = std::strtof(t.c_str(), nullptr);
  return true;
}

// ---------------------------------------------------------------------------------------
// Story sets

struct Value {
  // line is where the key stood, so a message about a later line of the same value still points to
  // its first line.
  std::string text;
  int line = 0;
};

// One row per key of the story source, with the limits that check_text applies. A width of 0 means
// that check_text is skipped and finish_story_record handles the value itself.
struct StoryField {
  const char* key;
  const char* member;  // the record member it fills, named in messages
  size_t width;        // the member's width in bytes (0 for numbers)
  size_t max_lines;    // how many screen lines the game has room for
  size_t last_line;    // widest last line (something follows it on the same line)
  bool colour;         // printed with colour codes; else printed as it stands
};

// "story" and "gate" fill the same member, as do "answer" and "opens". They cannot collide,
// because keys_for allows a record only one of each pair.
constexpr StoryField kStoryFields[] = {
    {"city", "city", 0, 1, 0, false},
    {"place", "placename", sizeof(gameitem::placename), 1, 50, false},
    {"inside", "placedes", sizeof(gameitem::placedes), 6, 70, false},
    {"item", "item_their", sizeof(gameitem::item_their), 1, 36, false},
    {"price", "amt_item", 0, 1, 0, false},
    {"amount", "item_amount", 0, 1, 0, false},
    {"person", "helpname", sizeof(gameitem::helpname), 1, 40, false},
    {"story", "helpdes", sizeof(gameitem::helpdes), 5, kScreenLine, true},
    {"answer", "helpawnser", sizeof(gameitem::helpawnser), 2, kScreenLine, true},
    {"gate", "helpdes", sizeof(gameitem::helpdes), 5, kScreenLine, true},
    {"opens", "helpawnser", sizeof(gameitem::helpawnser), 2, kScreenLine, true},
};

// Returns null for an unknown key; parse_story_set uses this to refuse the line, so later lookups
// of stored keys always find a row.
const StoryField* story_field(std::string_view key) {
  for (const StoryField& f : kStoryFields)
    if (key == f.key) return &f;
  return nullptr;
}

// The values are held by key in a sorted map, so when a record has several bad values, the one
// reported is first by the alphabet and not by its place in the source.
struct StoryRecord {
  int index = -1;
  int line = 0;
  std::map<std::string, Value> values;
};

// The keys each role must have; every other key except "amount" is refused.
std::vector<std::string> keys_for(Role role) {
  switch (role) {
    case Role::bulk: return {"city", "place", "inside", "item", "price"};
    case Role::person:
      return {"city", "place", "inside", "item", "price", "person", "story", "answer"};
    case Role::key: return {"city", "place", "inside", "item", "price", "gate", "opens"};
  }
  return {};
}

const char* role_name(Role role) {
  switch (role) {
    case Role::bulk: return "the bulk item";
    case Role::person: return "a person's record";
    case Role::key: return "a key record";
  }
  return "";
}

// Checks one text value against its field and copies it in.
bool check_text(const StoryField& f, const Value& v, const std::string& file, int index,
                std::string& err) {
  // Nothing is copied here: finish_story_record copies the texts after all the checks of the
  // record have passed. This beginning is shared by the messages below.
  std::string at = where(file, v.line) + "record " + std::to_string(index) + ": '" + f.key + "' (" +
                   f.member + ") ";
  char bad = 0;
  if (!printable_ascii(v.text, &bad)) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(bad));
    err = at + "holds the byte " + hex + "; use printable ASCII characters only";
    return false;
  }
  if (v.text.empty()) {
    err = at + "is empty";
    return false;
  }
  // One byte of the field is kept for the closing zero, so 41 bytes hold 40 characters. Line
  // breaks inside the value count too.
  if (v.text.size() > f.width - 1) {
    err = at + "is " + std::to_string(v.text.size()) +
          " characters long; the field holds at most " + std::to_string(f.width - 1);
    return false;
  }
  if (!f.colour && v.text.find('~') != std::string::npos) {
    err = at + "is printed without colour codes: it must not contain '~'";
    return false;
  }
  std::string why;
  if (f.colour && !colour_codes_ok(v.text, why)) {
    err = at + why;
    return false;
  }
  std::vector<std::string> lines = split_lines(v.text);
  if (lines.size() > f.max_lines) {
    err = at + "has " + std::to_string(lines.size()) + " lines; the screen has room for " +
          std::to_string(f.max_lines);
    return false;
  }
  for (size_t i = 0; i < lines.size(); ++i) {
    // The narrower limit goes with whichever line comes last: an 'inside' text of two lines may
    // fill the screen on the first, but has 70 columns on the second.
    size_t limit = i + 1 == lines.size() ? f.last_line : kScreenLine;
    size_t w = visible_width(lines[i]);
    if (w > limit) {
      err = at + "line " + std::to_string(i + 1) + " is " + std::to_string(w) +
            " columns wide; at most " + std::to_string(limit) + " fit on the screen there";
      return false;
    }
  }
  return true;
}

// Checks in a fixed order: all needed keys are there, no foreign key is, then the values
// themselves. The first loop is what makes the later at() calls for these keys sure to find their
// entries.
bool finish_story_record(const StoryRecord& r, const std::string& file, gameitem& out,
                         std::string& err) {
  Role role = role_of(r.index);
  std::string rec = where(file, r.line) + "record " + std::to_string(r.index) + ": ";
  std::vector<std::string> need = keys_for(role);
  for (const std::string& k : need)
    if (!r.values.count(k)) {
      err = rec + "'" + k + "' is missing (" + role_name(role) + " needs it)";
      return false;
    }
  for (const auto& [k, v] : r.values) {
    // "amount" is the one optional key; it is accepted for every role.
    bool wanted = k == "amount";
    for (const std::string& n : need) wanted = wanted || n == k;
    if (!wanted) {
      err = where(file, v.line) + "record " + std::to_string(r.index) + ": '" + k +
            "' does not belong in " + role_name(role);
      return false;
    }
  }

  // Starting from a zeroed record leaves item_amount at 0 when no amount is given, and helpname
  // empty in the records that have no person.
  out = zero_record<gameitem>();
  const Value& city = r.values.at("city");
  // The city follows from the index and cannot be chosen; the source repeats it only as a check.
  // Record 7 gives 7 % 5 + 1, so it must name city 3.
  if (city.text != city_name(city_of(r.index))) {
    err = where(file, city.line) + "record " + std::to_string(r.index) + ": the place stands in " +
          city_name(city_of(r.index)) + " (record index mod 5), not in '" + city.text + "'";
    return false;
  }
  for (const auto& [k, v] : r.values) {
    const StoryField& f = *story_field(k);
    if (f.width == 0) continue;
    if (!check_text(f, v, file, r.index, err)) return false;
  }
  const Value& price = r.values.at("price");
  // A price such as "0.00" is well formed, so the test for more than zero has to be made
  // separately.
  if (!parse_price(price.text, out.amt_item) || out.amt_item <= 0) {
    err = where(file, price.line) + "record " + std::to_string(r.index) +
          ": 'price' (amt_item) must be dollars above 0 with at most two decimals, not '" +
          price.text + "'";
    return false;
  }
  if (auto it = r.values.find("amount"); it != r.values.end()) {
    long n = 0;
    // 32767 is the largest value of the 16-bit member, so the cast below cannot change the number.
    if (!parse_int(it->second.text, n) || n < 0 || n > 32767) {
      err = where(file, it->second.line) + "record " + std::to_string(r.index) +
            ": 'amount' (item_amount) must be a number from 0 to 32767";
      return false;
    }
    out.item_amount = static_cast<int16_t>(n);
  }
  const std::string& inside = r.values.at("inside").text;
  // back() needs a text that is not empty; check_text has already refused an empty one in the loop
  // above.
  if (inside.back() != '$') {
    err = where(file, r.values.at("inside").line) + "record " + std::to_string(r.index) +
          ": 'inside' (placedes) must end with \"$\": the price is printed right after it";
    return false;
  }
  // After the first and the third item of a level the person brags on the talk wall in a
  // line of at most 99 characters: 42 of its own, an alias of up to 24, name and item.
  int slot = (r.index - 1) % 4 + 1;
  // slot runs from 1 to 4 within a level, so record 5 is slot 1 and record 6 is slot 2. The second
  // item is left out of the limit, and slot 4 is a key record.
  if (role == Role::person && slot != 2) {
    size_t n = r.values.at("person").text.size() + r.values.at("item").text.size();
    // 42 + 24 + 33 gives the 99 characters of the line.
    if (n > 33) {
      err = rec + "'person' and 'item' together are " + std::to_string(n) +
            " characters; the talk wall line has room for 33";
      return false;
    }
  }

  // From here on nothing can fail: lengths and roles have been checked, so the copies fit their
  // fields.
  copy_field(out.placename, r.values.at("place").text);
  copy_field(out.placedes, inside);
  copy_field(out.item_their, r.values.at("item").text);
  if (role == Role::person) {
    copy_field(out.helpname, r.values.at("person").text);
    copy_field(out.helpdes, r.values.at("story").text);
    copy_field(out.helpawnser, r.values.at("answer").text);
  } else if (role == Role::key) {
    copy_field(out.helpdes, r.values.at("gate").text);
    copy_field(out.helpawnser, r.values.at("opens").text);
  }
  return true;
}

// ---------------------------------------------------------------------------------------
// Configuration

const char kGameDir[] = "@GAMEDIR@";

// Fills a path setting: @GAMEDIR@ becomes the game directory. When the result does not
// fit, the path falls back to what lies after @GAMEDIR@ (a bare name in the current
// directory) and a note says so.
bool set_path(char* field, size_t width, const std::string& key, const std::string& value,
              const std::string& game_dir, std::vector<std::string>& notes, std::string& at,
              std::string& err) {
  std::string full = value;
  std::string bare = value;
  size_t pos = value.find(kGameDir);
  if (pos != std::string::npos) {
    // sizeof counts the closing zero of kGameDir, so one is taken off to skip just the marker.
    // Only the first marker in the value is replaced.
    full = value.substr(0, pos) + game_dir + value.substr(pos + sizeof kGameDir - 1);
    bare = value.substr(0, pos) + value.substr(pos + sizeof kGameDir - 1);
  }
  if (full.size() <= width - 1) {
    copy_field(field, width, full);
    return true;
  }
  // Without a marker bare is the same text as full, so there is nothing shorter to fall back to.
  if (bare.size() > width - 1 || pos == std::string::npos) {
    err = at + "'" + key + "' is " + std::to_string(full.size()) +
          " characters long; the field holds at most " + std::to_string(width - 1);
    return false;
  }
  copy_field(field, width, bare);
  // The fallback is a success with a remark: the caller gets true and has to show the notes
  // itself.
  notes.push_back("note: " + key + " \"" + full + "\" is longer than " + std::to_string(width - 1) +
                  " characters; using \"" + bare +
                  "\" (relative to the game directory, where zorv runs)");
  return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------

Role role_of(int index) {
  // Record 0 must be taken out first, since 0 % 4 is 0 as well and would make it a key record.
  if (index == 0) return Role::bulk;
  return index % 4 == 0 ? Role::key : Role::person;
}

// Four records to a level after record 0: 1 to 4 give level 1, 5 gives 8 / 4 = 2, and 48 gives 51
// / 4 = 12.
int level_of(int index) { return index == 0 ? 0 : (index + 3) / 4; }

// Cities are numbered from 1 and repeat every five records: 0 is in city 1, 4 in city 5, and 5 in
// city 1 again.
int city_of(int index) { return index % 5 + 1; }

// An unknown number gives an empty name instead of reading past the table.
const char* city_name(int city) {
  if (city == 0) return "the village";
  return city >= 1 && city <= 5 ? kPlaceNames[city] : "";
}

// Reads the source line by line: "== N" opens a record, "key: value" adds to the last record, and
// an indented line extends the last value. The limits of the values are left to
// finish_story_record, so an error of layout anywhere is reported before one of content.
bool parse_story_set(std::string_view text, const std::string& file, std::vector<gameitem>& out,
                     std::string& err) {
  std::vector<std::string> lines = source_lines(text);
  std::vector<StoryRecord> records;
  Value* open = nullptr;  // the value that continuation lines extend
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string& l = lines[n];
    int ln = static_cast<int>(n + 1);
    // Blank lines and comments do not close the open value, so indented lines after them still
    // continue it. A comment must have its '#' in the first column.
    if (l.empty() || l[0] == '#') {
      continue;
    }
    if (l.rfind("==", 0) == 0) {
      std::string rest = trim(std::string_view(l).substr(2));
      size_t sp = rest.find(' ');
      long idx = -1;
      // Only the first word after "==" is read, so "== 5 the old mill" opens record 5 and the rest
      // serves as a note.
      if (!parse_int(rest.substr(0, sp), idx)) {
        err = where(file, ln) + "a record starts with \"== N\", N its index";
        return false;
      }
      // The index must equal the number of records so far, which rules out gaps and repeats and
      // lets it be used as the position in out.
      if (idx != static_cast<long>(records.size())) {
        err = where(file, ln) + "record " + std::to_string(idx) + " comes where record " +
              std::to_string(records.size()) + " belongs; records go in order from 0";
        return false;
      }
      if (idx >= kStoryRecords) {
        err = where(file, ln) + "a story set has " + std::to_string(kStoryRecords) +
              " records, 0 to " + std::to_string(kStoryRecords - 1);
        return false;
      }
      records.push_back(StoryRecord{static_cast<int>(idx), ln, {}});
      // push_back may move the records and with them the values, so the old pointer must not be
      // used again. This also keeps an indented line from reaching back into the record before.
      open = nullptr;
      continue;
    }
    if (l[0] == ' ' || l[0] == '\t') {
      if (!open) {
        err = where(file, ln) + "an indented line continues a value, but no value is open";
        return false;
      }
      std::string_view cont = l;
      // Removes one tab or at most two blanks; further blanks belong to the text, so a line
      // indented by four keeps two. The line holds something besides blanks, since source_lines
      // cut those at its end.
      cont.remove_prefix(l[0] == '\t' ? 1 : std::min<size_t>(2, l.find_first_not_of(' ')));
      // A value may start on the line after its key; then no line break is put in front of it.
      if (!open->text.empty()) open->text += '\n';
      open->text += cont;
      continue;
    }
    size_t colon = l.find(':');
    std::string key = colon == std::string::npos ? "" : l.substr(0, colon);
    // The key is everything before the first colon, untrimmed, so "city :" is not known. Further
    // colons belong to the value.
    if (key.empty() || !story_field(key)) {
      err = where(file, ln) + "unknown line \"" + l +
            "\"; expected \"key: value\" with a key of city, place, inside, item, price, "
            "amount, person, story, answer, gate, opens";
      return false;
    }
    if (records.empty()) {
      err = where(file, ln) + "\"" + key + "\" comes before the first \"== 0\"";
      return false;
    }
    StoryRecord& r = records.back();
    if (r.values.count(key)) {
      err =
          where(file, ln) + "record " + std::to_string(r.index) + ": '" + key + "' is given twice";
      return false;
    }
    Value& v = r.values[key];
    v.line = ln;
    v.text = trim(std::string_view(l).substr(colon + 1));
    // The pointer stays good while other keys are added, because a map does not move its entries.
    open = &v;
  }
  if (records.size() != static_cast<size_t>(kStoryRecords)) {
    err = file + ": " + std::to_string(records.size()) + " records; a story set has " +
          std::to_string(kStoryRecords) + " (0 to " + std::to_string(kStoryRecords - 1) + ")";
    return false;
  }
  out.assign(kStoryRecords, zero_record<gameitem>());
  // out already has its full size, so each record is written at its own index.
  for (const StoryRecord& r : records)
    if (!finish_story_record(r, file, out[r.index], err)) return false;
  return true;
}

// Takes one monster a line after a "level N" line that must match the level asked for. level must
// be at least 1, because the steps of the numbers are made from it and used as divisors.
bool parse_monsters(std::string_view text, const std::string& file, int level,
                    std::vector<monster>& out, std::string& err) {
  std::vector<std::string> lines = source_lines(text);
  out.clear();
  bool have_level = false;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string l = trim(lines[n]);
    int ln = static_cast<int>(n + 1);
    if (l.empty() || l[0] == '#') continue;
    // The test for '|' keeps a monster line that happens to begin with "level" from being read as
    // the heading.
    if (l.rfind("level", 0) == 0 && l.find('|') == std::string::npos) {
      long v = 0;
      if (!parse_int(std::string_view(l).substr(5), v) || v != level) {
        err = where(file, ln) + "this file is built as the monsters of level " +
              std::to_string(level) + ", but it says \"" + l + "\"";
        return false;
      }
      have_level = true;
      continue;
    }
    if (!have_level) {
      err = where(file, ln) + "the file must say \"level N\" before its monsters";
      return false;
    }
    std::vector<std::string> cols;
    size_t start = 0;
    for (;;) {
      size_t bar = l.find('|', start);
      // At the last column bar is npos and the count runs past the end, which substr cuts to the
      // rest of the line. Empty columns are kept, so the count of 8 also finds a missing or extra
      // '|'.
      cols.push_back(trim(std::string_view(l).substr(start, bar - start)));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    if (cols.size() != 8) {
      err = where(file, ln) +
            "a monster line has 8 columns separated by '|' (index, short "
            "name, article, name, weapon, hit points, strength, defence); this one has " +
            std::to_string(cols.size());
      return false;
    }
    long idx = -1;
    // As in a story set, the index must match the position, here the number of monsters already in
    // out.
    if (!parse_int(cols[0], idx) || idx != static_cast<long>(out.size())) {
      err = where(file, ln) + "monster \"" + cols[0] + "\" comes where monster " +
            std::to_string(out.size()) + " belongs; monsters go in order from 0";
      return false;
    }
    if (idx >= kMonstersPerLevel) {
      err = where(file, ln) + "a level file has " + std::to_string(kMonstersPerLevel) +
            " monsters, 0 to " + std::to_string(kMonstersPerLevel - 1);
      return false;
    }
    std::string at = where(file, ln) + "monster " + std::to_string(idx) + ": ";
    monster m = zero_record<monster>();
    // The source writes "-" for no article, so that the column is visibly filled; the record gets
    // an empty text.
    if (cols[2] == "-") cols[2].clear();
    // Holds references into cols and pointers into m, so neither may be moved or resized until the
    // loop over texts is done.
    struct TextCol {
      const std::string& text;
      const char* what;
      char* field;
      size_t width;
    } texts[] = {
        {cols[1], "short name (mname)", m.mname, sizeof m.mname},
        {cols[3], "name (mdes)", m.mdes, sizeof m.mdes},
        {cols[4], "weapon (mweapon)", m.mweapon, sizeof m.mweapon},
    };
    for (const TextCol& t : texts) {
      char bad = 0;
      if (t.text.empty()) {
        err = at + "the " + t.what + " is empty";
        return false;
      }
      if (!printable_ascii(t.text, &bad) || t.text.find('~') != std::string::npos) {
        err = at + "the " + t.what + " must be printable ASCII without '~'";
        return false;
      }
      if (t.text.size() > t.width - 1) {
        err = at + "the " + t.what + " is " + std::to_string(t.text.size()) +
              " characters long; the field holds at most " + std::to_string(t.width - 1);
        return false;
      }
      copy_field(t.field, t.width, t.text);
    }
    // The article is checked against the three allowed values before the copy, so it needs no
    // separate length test.
    if (cols[2] != "" && cols[2] != "a" && cols[2] != "the") {
      err = at + "the article (pre) is \"a\", \"the\" or \"-\" for none, not \"" + cols[2] + "\"";
      return false;
    }
    copy_field(m.pre, cols[2]);
    struct NumCol {
      const std::string& text;
      const char* what;
      int16_t* field;
      long step;  // the configuration program's editor sets multiples of this
      long max;
    } nums[] = {
        {cols[5], "hit points (mhitpt)", &m.mhitpt, 10L * level, 60L * level},
        {cols[6], "strength (mstrenth)", &m.mstrenth, level, 6L * level},
        {cols[7], "defence (mdefence)", &m.mdefence, level, 6L * level},
    };
    for (const NumCol& c : nums) {
      long v = 0;
      // The lower limit is the step itself, so zero and negative numbers are refused before the
      // remainder is looked at.
      if (!parse_int(c.text, v) || v < c.step || v > c.max || v % c.step != 0) {
        err = at + "the " + c.what + " must be " + std::to_string(c.step) + ", " +
              std::to_string(2 * c.step) + ", ... up to " + std::to_string(c.max) + " on level " +
              std::to_string(level) + " (what the monster editor can set), not \"" + c.text + "\"";
        return false;
      }
      *c.field = static_cast<int16_t>(v);
    }
    out.push_back(m);
  }
  if (out.size() != static_cast<size_t>(kMonstersPerLevel)) {
    err = file + ": " + std::to_string(out.size()) + " monsters; a level file has " +
          std::to_string(kMonstersPerLevel) + " (0 to " + std::to_string(kMonstersPerLevel - 1) +
          ")";
    return false;
  }
  return true;
}

// Reads "setting = value" lines in any order. Every setting must be given exactly once: seen finds
// repeats as they come, and the list at the end finds what is absent, so no member is left at its
// zeroed start value unnoticed.
bool parse_config(std::string_view text, const std::string& file, const std::string& game_dir_in,
                  config& out, std::vector<std::string>& notes, std::string& err) {
  std::string game_dir = game_dir_in;
  // Paths are built by plain joining, so the directory needs its final '/'. An empty one stays
  // empty, and the marker then simply disappears from the paths.
  if (!game_dir.empty() && game_dir.back() != '/') game_dir += '/';
  out = zero_record<config>();
  std::vector<std::string> lines = source_lines(text);
  std::map<std::string, int> seen;
  for (size_t n = 0; n < lines.size(); ++n) {
    const std::string l = trim(lines[n]);
    int ln = static_cast<int>(n + 1);
    if (l.empty() || l[0] == '#') continue;
    // Splits at the first '=', so a value may contain more of them.
    size_t eq = l.find('=');
    if (eq == std::string::npos) {
      err = where(file, ln) + "expected \"setting = value\"";
      return false;
    }
    std::string key = trim(std::string_view(l).substr(0, eq));
    std::string value = trim(std::string_view(l).substr(eq + 1));
    std::string at = where(file, ln);
    if (seen.count(key)) {
      err = at + "'" + key + "' is given twice";
      return false;
    }
    seen[key] = ln;
    char bad = 0;
    if (!printable_ascii(value, &bad)) {
      err = at + "'" + key + "' must be printable ASCII";
      return false;
    }
    long num = 0;
    // Reads value into num and sets err if it lies outside lo to hi. num is meaningful only after
    // true, and each branch narrows it to its member once the range is known to fit.
    auto number = [&](long lo, long hi, const char* why) {
      if (!parse_int(value, num) || num < lo || num > hi) {
        err = at + "'" + key + "' must be " + why + ", not \"" + value + "\"";
        return false;
      }
      return true;
    };
    if (key == "bull_path_ans") {
      if (!set_path(out.bull_path_ans, sizeof out.bull_path_ans, key, value, game_dir, notes, at,
                    err))
        return false;
    } else if (key == "bull_path_txt") {
      if (!set_path(out.bull_path_txt, sizeof out.bull_path_txt, key, value, game_dir, notes, at,
                    err))
        return false;
    } else if (key == "zorv_path") {
      // A lone marker needs no '/' of its own, because the game directory put in its place brings
      // one.
      if (!value.empty() && value.back() != '/' && value != kGameDir) {
        err = at + "'zorv_path' must be empty or end with '/'";
        return false;
      }
      if (!set_path(out.zorv_path, sizeof out.zorv_path, key, value, game_dir, notes, at, err))
        return false;
    } else if (key == "max_users") {
      if (!number(1, 99, "a number from 1 to 99")) return false;
      out.max_users = static_cast<int16_t>(num);
    } else if (key == "fights_max") {
      if (!number(10, 20, "10, 15 or 20 (the fights for which monsters give rewards)"))
        return false;
      // The range alone would let 12 through; together the two tests leave 10, 15 and 20.
      if (num % 5 != 0) {
        err = at +
              "'fights_max' must be 10, 15 or 20 (the fights for which monsters give "
              "rewards), not \"" +
              value + "\"";
        return false;
      }
      out.fights_max = static_cast<int16_t>(num);
    } else if (key == "start_money") {
      if (!number(0, 99999, "a number of gold pieces from 0 to 99999")) return false;
      out.start_money = static_cast<int32_t>(num);
    } else if (key == "max_days_off") {
      if (!number(0, 99, "a number of days from 0 to 99")) return false;
      out.max_days_off = static_cast<int16_t>(num);
    } else if (key.rfind("armor ", 0) == 0 || key.rfind("weapon ", 0) == 0) {
      bool armor = key[0] == 'a';
      long k = 0;
      // 6 and 7 are the lengths of "armor " and "weapon ". The numbers start at 1 in the source
      // and at 0 in the record, so "armor 3" fills armor[2].
      if (!parse_int(std::string_view(key).substr(armor ? 6 : 7), k) || k < 1 || k > kShopItems) {
        err = at + "'" + key + "': the numbers go from 1 to " + std::to_string(kShopItems);
        return false;
      }
      if (value.empty() || value.size() > kShopNameMax || value.find('~') != std::string::npos) {
        err = at + "'" + key + "' must be a name of 1 to " + std::to_string(kShopNameMax) +
              " characters without '~' (the configuration program allows no more)";
        return false;
      }
      copy_field(armor ? out.armor[k - 1] : out.weapon[k - 1], value);
    } else {
      err = at + "unknown setting '" + key + "'";
      return false;
    }
  }
  std::vector<std::string> need = {"bull_path_ans", "bull_path_txt", "zorv_path",   "max_users",
                                   "fights_max",    "start_money",   "max_days_off"};
  for (int k = 1; k <= kShopItems; ++k) {
    need.push_back("armor " + std::to_string(k));
    need.push_back("weapon " + std::to_string(k));
  }
  // An absent setting has no line to point to, so the message names only the file.
  for (const std::string& k : need)
    if (!seen.count(k)) {
      err = file + ": '" + k + "' is missing";
      return false;
    }
  return true;
}

// Replaces each {knight} by the one-character kKnightMark and then checks line by line what the
// screen would show with the longest name. The finished text is made only after every line has
// passed.
bool build_ball_text(std::string_view text, const std::string& file, std::string& out,
                     std::string& err) {
  static const std::string kMark = "{knight}";
  std::string body = from_dos_text(text);
  std::string plain;
  size_t marks = 0;
  for (size_t i = 0; i < body.size();) {
    // compare is harmless near the end of the text: a shorter remainder is simply unequal and is
    // copied one character at a time.
    if (body.compare(i, kMark.size(), kMark) == 0) {
      plain += kKnightMark;
      ++marks;
      i += kMark.size();
    } else {
      plain += body[i++];
    }
  }
  std::vector<std::string> lines = split_lines(plain);
  for (size_t n = 0; n < lines.size(); ++n) {
    std::string l = lines[n];
    // The marks are taken out first, so the checks for characters and colour codes see only the
    // typed text; the difference in length later tells how many marks the line had.
    std::string checked;
    for (char c : l)
      if (c != kKnightMark) checked += c;
    char bad = 0;
    std::string why;
    std::string at = where(file, static_cast<int>(n + 1));
    if (!printable_ascii(checked, &bad)) {
      err = at + "use printable ASCII characters only (and {knight} for the knight's name)";
      return false;
    }
    if (!colour_codes_ok(checked, why)) {
      err = at + why;
      return false;
    }
    // The name takes up to 24 columns where the mark stands.
    size_t w = visible_width(checked) + 24 * (l.size() - checked.size());
    // A line with 30 visible columns and two marks counts as 30 + 48 = 78.
    if (w > kScreenLine) {
      err = at + "the line may be " + std::to_string(w) +
            " columns wide with a 24-character name; at most " + std::to_string(kScreenLine) +
            " fit";
      return false;
    }
  }
  if (marks == 0) {
    err = file + ": the ball text never names the knight: put {knight} where the name goes";
    return false;
  }
  out = to_dos_text(plain);
  // The size is taken after the change to DOS form, because those are the bytes that are written.
  // Exactly kBallMax bytes is already too many.
  if (out.size() >= kBallMax) {
    err = file + ": the ball text is " + std::to_string(out.size()) +
          " bytes; the game holds less than " + std::to_string(kBallMax);
    return false;
  }
  return true;
}

// For texts without colour codes or marks: a '~' is an ordinary character here, so the width is
// the plain length of the line. out is written only when every line has passed.
bool build_dos_text(std::string_view text, const std::string& file, std::string& out,
                    std::string& err) {
  std::string body = from_dos_text(text);
  std::vector<std::string> lines = split_lines(body);
  for (size_t n = 0; n < lines.size(); ++n) {
    char bad = 0;
    std::string at = where(file, static_cast<int>(n + 1));
    if (!printable_ascii(lines[n], &bad)) {
      err = at + "use printable ASCII characters only";
      return false;
    }
    if (lines[n].size() > kScreenLine) {
      err = at + "the line is " + std::to_string(lines[n].size()) + " columns wide; at most " +
            std::to_string(kScreenLine) + " fit";
      return false;
    }
  }
  out = to_dos_text(body);
  return true;
}

}  // namespace data_sources
