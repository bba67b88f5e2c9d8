#include "game/core/line_editor.h"

#include "console/keys.h"
#include "door/door.h"
#include "game/core/colour_text.h"
#include "game/core/colours.h"
#include "game/core/state.h"

namespace {

constexpr int kBackspace = 8;
constexpr int kDelete = 127;  // what today's terminals send for the backspace key
constexpr int kEnter = 13;
constexpr char kBeep = '\a';
// Counting to 50000 took a few milliseconds on a fast machine of its day.
constexpr int kPauseMs = 5;

// A key the editor stores: printable ASCII and the code page's glyphs. A control key in a
// line would end a message early in the mail file (a line feed) or cut the file (Ctrl-Z).
bool storable(int key) { return console::is_printable(key); }

// Ends the line in `s` and starts the next one empty; -1 as get_ln returns it.
int end_line(std::string& s) {
  TDPuts("\n");
  s += '\n';
  reset_line_editor();
  return -1;
}

void backspace(std::string& s) {
  LineEditorState& e = g.editor;
  if (e.ln_pos == 0) return;
  TDPuts("\b \b");
  s.pop_back();
  --e.ln_pos;
  --e.curpos;
  e.pos = if_char(s, ' ');
  e.first_word = s.substr(static_cast<size_t>(e.pos));
  e.wordpos = static_cast<int>(e.first_word.size());
}

void space(std::string& s) {
  LineEditorState& e = g.editor;
  e.pos = e.curpos;
  TDPutch(' ');
  s += ' ';
  e.wordpos = 0;
  e.first_word.clear();
  ++e.ln_pos;
  ++e.curpos;
}

void character(std::string& s, int key) {
  LineEditorState& e = g.editor;
  TDPutch(key);
  s += static_cast<char>(key);
  e.first_word += static_cast<char>(key);
  ++e.ln_pos;
  ++e.curpos;
  ++e.wordpos;
}

// The margin is reached with a space in the line: the word after it starts the next line.
int carry_word(std::string& s) {
  LineEditorState& e = g.editor;
  const std::string word = s.substr(static_cast<size_t>(e.pos));
  clr_eol(e.curpos, e.pos, e.ln_pos, s);
  e.ln_pos = static_cast<int>(word.size());
  e.curpos = e.ln_pos + 1;
  e.pos = 0;
  e.wordpos = e.ln_pos;
  TDPuts("\n");
  putscol("~!->", 0, 0);
  set_colour(kWhite);
  TDPuts(word.c_str());
  e.first_word = word;
  return 0;
}

}  // namespace

int if_char(const std::string& string, char To_find) {
  const size_t at = string.rfind(To_find);
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

void clr_eol(int curpos, int pos, int line_pos, std::string& s) {
  (void)line_pos;
  const int back = curpos - pos;
  for (int i = 0; i < back; ++i) TDPutch('\b');
  s.resize(static_cast<size_t>(pos - 1));
  s += '\n';
  for (int i = 0; i < back; ++i) TDPutch(' ');
}

void reset_line_editor() { g.editor = LineEditorState{}; }

namespace {

// One line of the editor. A line that is not the last ends by itself at the margin; the
// last line of a text refuses every character past the margin with a beep and ends only on
// Enter, so that nothing typed after it is lost or taken by the menu that follows.
int edit_line(int rmargin, std::string& s, bool last) {
  LineEditorState& e = g.editor;
  s = e.ln_pos != 0 ? e.first_word : std::string();
  for (;;) {
    e.ch = TDGetch();
    if (e.ch == kBackspace || e.ch == kDelete) {
      backspace(s);
      continue;
    }
    if (e.ch == kEnter) return end_line(s);
    if (!storable(e.ch)) continue;  // the space is storable too
    if (last && e.curpos >= rmargin) {
      TDPutch(kBeep);
      continue;
    }
    if (e.ch == ' ')
      space(s);
    else
      character(s, e.ch);
    if (last || e.curpos < rmargin) continue;
    if (e.pos != 0) return carry_word(s);
    return end_line(s);
  }
}

}  // namespace

int get_ln(int rmargin, std::string& s) { return edit_line(rmargin, s, false); }

int get_last_ln(int rmargin, std::string& s) { return edit_line(rmargin, s, true); }

void short_pause() { TDDelay(kPauseMs); }
