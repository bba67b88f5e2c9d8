/*
 * Builds the ranking of the players as one HTML page and writes it to disk. write_scoreboard gets
 * the target from scoreboard_path, ranks g.list and hands the finished string to
 * write_file_atomic. scoreboard_html puts together head, styles and rows, and adds the nodes in
 * play when several callers may be on. Player and board text goes through escaped when plain or
 * colour_text_html when it has colour codes, and both end in append_escaped; new text must take
 * one of these ways, or its characters become markup.
 */
#include "game/board/scoreboard.h"

#include <ctime>

#include "console/screen.h"
#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/fail.h"
#include "game/core/player_list.h"
#include "game/core/state.h"
#include "game/world/world.h"
#include "records/field.h"
#include "records/install_files.h"
#include "records/record_file.h"

namespace {

// The 16 PC text colours as the classic VGA palette.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff"};

// Turns one CP437 byte into an entity, a space or UTF-8. Both kinds of quote are covered too, so
// the result also fits inside a quoted attribute.
void append_escaped(std::string& out, unsigned char c) {
  switch (c) {
    case '<': out += "&lt;"; return;
    case '>': out += "&gt;"; return;
    case '&': out += "&amp;"; return;
    case '"': out += "&quot;"; return;
    case '\'': out += "&#39;"; return;
    default: break;
  }
  // Control bytes have no place in a page; the art glyphs of 0x01-0x1F are shown as such.
  if (c == 0 || c == '\n' || c == '\r' || c == '\t') {
    out += ' ';
    return;
  }
  console::append_utf8(out, console::cp437_to_unicode(c));
}

std::string escaped(const std::string& text) {
  std::string out;
  for (unsigned char c : text) append_escaped(out, c);
  return out;
}

// One rule for each colour, so 14 gives .c14{color:#ffff55}. colour_text_html writes the same
// class names, and the two must change together.
std::string palette_styles() {
  std::string css;
  for (int i = 0; i < 16; ++i) css += ".c" + std::to_string(i) + "{color:" + kPalette[i] + "}";
  return css;
}

// The headings must stand in the order in which list_fields yields its fields; only the position
// ties a heading to its column.
const char* const kColumns[] = {"Player", "Experience", "Level", "Status", "Role", "Gender"};

std::string table_row(const list_row& row) {
  std::string tr = "<tr>";
  int column = 0;
  for (const list_field& field : list_fields(row)) {
    // Counted from 0 these are Experience and Level, which td.n aligns to the right. Moving a
    // column means changing these numbers.
    const bool number = column == 1 || column == 2;
    tr += number ? "<td class=\"n\">" : "<td>";
    tr += colour_text_html(field.text) + "</td>";
    ++column;
  }
  return tr + "</tr>\n";
}

}  // namespace

std::string colour_text_html(const std::string& text) {
  std::string out;
  bool open = false;
  for (size_t pos = 0; pos < text.size(); ++pos) {
    if (text[pos] != '~') {
      append_escaped(out, static_cast<unsigned char>(text[pos]));
      continue;
    }
    // A colour code, as the bulletins write it: '~' and its character; an unknown one
    // is dropped like the bulletin drops it.
    if (++pos >= text.size()) break;
    int colour = file_colour_code(text[pos]);
    // An unknown code leaves the open span alone: in "~=white~Xgone" the word gone stays in c15.
    if (colour < 0) continue;
    // At most one span is open at a time, so spans never nest and the single closing tag after the
    // loop is enough.
    if (open) out += "</span>";
    out += "<span class=\"c" + std::to_string(colour) + "\">";
    open = true;
  }
  if (open) out += "</span>";
  return out;
}

std::string since_text(long long since) {
  const std::time_t t = static_cast<std::time_t>(since);
  std::tm tm{};
  // The hour follows the time zone of the process, so the same second can show differently on
  // another machine.
  localtime_r(&t, &tm);
  // "20:00" needs five characters and the terminating zero, so eight bytes hold it.
  char text[8];
  std::strftime(text, sizeof text, "%H:%M", &tm);
  return text;
}

std::string who_is_on_html(const std::vector<NodeNote>& on) {
  std::string html = "<h2 style=\"color:#ffff55;font-size:1.1em\">In the game now</h2>\n";
  if (on.empty()) return html + "<p>Nobody is playing just now.</p>\n";
  html += "<div class=\"scroll\"><table>\n<thead><tr>";
  for (const char* column : {"Player", "Node", "Where", "Since"})
    html += std::string("<th>") + column + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  // An alias may carry colour codes, while a place is plain text, in which a ~ would be shown as
  // it is.
  for (const NodeNote& n : on)
    html += "<tr><td>" + colour_text_html(n.alias) + "</td><td class=\"n\">" +
            std::to_string(n.node) + "</td><td>" + escaped(n.place) + "</td><td>" +
            since_text(n.since) + "</td></tr>\n";
  return html + "</tbody>\n</table></div>\n";
}

std::string scoreboard_html(const std::string& board_name, const std::string& date) {
  const std::string board = escaped(board_name);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Zorv players at " +
      board +
      "</title>\n<style>\n"
      "body{margin:0;padding:1em;background:#000;color:#aaa;font-family:\"DejaVu Sans Mono\",Menlo,Consolas,monospace}\n"
      "h1{color:#ffff55;font-size:1.4em;margin:0 0 .2em}p{margin:0 0 1em;color:#55ff55}\n"
      ".scroll{overflow-x:auto}table{border-collapse:collapse;min-width:100%}\n"
      "th{color:#55ff55;text-align:left;border-bottom:1px solid #ffff55;padding:.3em .6em}\n"
      "td{padding:.25em .6em;white-space:nowrap}td.n{text-align:right}\n"
      "tr:nth-child(even) td{background:#111}\n"
      "@media (max-width:600px){body{font-size:13px;padding:.5em}th,td{padding:.2em .35em}}\n" +
      palette_styles() +
      "\n</style>\n</head>\n<body>\n"
      "<h1>Zorv at " +
      board + "</h1>\n<p>" + escaped(date) + " &middot; There are currently " +
      std::to_string(g.user_cnt) +
      " users playing this game</p>\n"
      "<div class=\"scroll\"><table>\n<thead><tr>";
  for (const char* column : kColumns) html += std::string("<th>") + column + "</th>";
  html += "</tr></thead>\n<tbody>\n";
  // Both bounds are needed: the heading counts g.user_cnt players, but a shorter g.list must not
  // be read past its end.
  for (int i = 0; i < g.user_cnt && i < static_cast<int>(g.list.size()); ++i)
    html += table_row(g.list[static_cast<size_t>(i)]);
  html += "</tbody>\n</table></div>\n";
  if (several_at_once()) html += who_is_on_html(nodes_on(game_dir()));
  html += "</body>\n</html>\n";
  return html;
}

std::string scoreboard_path() {
  // NONE has to be tested before the non-empty case, or the page would go to a file of that name.
  if (td.scoreboard == "NONE") return {};
  if (!td.scoreboard.empty()) return td.scoreboard;
  return path_prefix(std::string(field_text(g.conf.bull_path_ans))) + "bull.html";
}

void write_scoreboard() {
  const std::string path = scoreboard_path();
  if (path.empty()) return;
  // scoreboard_html takes the rows in the order of g.list, so the ranking comes first. It follows
  // the path check, so a page that is turned off costs no sorting.
  sort_list();
  std::string err;
  if (!write_file_atomic(path, scoreboard_html(td.TDBBSName, g.all_date), &err))
    sysop_note("cannot write the scoreboard " + path + ": " + err + "\n");
}
