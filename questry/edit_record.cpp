// The field menu of one record: choose a field by its letter, see its value, and confirm
// with Y before it is entered again.
#include "console/conio.h"
#include "questry/keyboard.h"
#include "questry/questry.h"
#include "questry/window_text.h"
#include "records/field.h"

namespace {

constexpr int kBlack = 0, kBlue = 1, kWhite = 15, kYellow = 14;

constexpr const char* kMenuLines[] = {
    "Enter (P)lace name",
    "Enter (S)tory line of Place ",
    "Enter a (I)tem their  ",
    "Enter (N)ame of person to bring item to.",
    "Enter story line of person to (B)ring item to. ",
    "Enter (A)nwser to your question when you bring item",
    "Enter amount (O)f item there. >",
    "Enter (C)ost of item there. >",
    "Enter Q to quit",
};

// A text as the value area shows it: five rows hold a five-line story only without its
// closing line feed, which would scroll the first line out of view.
void show_value(std::string_view text) {
  while (!text.empty() && text.back() == '\n') text.remove_suffix(1);
  put_text(text);
}

// One field of the menu: its key, how its value is shown, and its input operation.
struct FieldRow {
  int key;
  void (*show)(const gameitem& r);
  void (*input)();
};

const FieldRow kFields[] = {
    {'P', [](const gameitem& r) { show_value(field_text(r.placename)); }, enter_place},
    {'S', [](const gameitem& r) { show_value(field_text(r.placedes)); }, story_line},
    {'I', [](const gameitem& r) { show_value(field_text(r.item_their)); }, item_thei},
    {'N', [](const gameitem& r) { show_value(field_text(r.helpname)); }, bring_name},
    {'B', [](const gameitem& r) { show_value(field_text(r.helpdes)); }, bring_item},
    {'A', [](const gameitem& r) { show_value(field_text(r.helpawnser)); }, question},
    {'O', [](const gameitem& r) { put_format("\n%d", r.item_amount); }, amount_item},
    {'C', [](const gameitem& r) { put_format("\n%.2f", static_cast<double>(r.amt_item)); },
     cost_item},
};

const FieldRow* field_for(int key) {
  for (const FieldRow& row : kFields)
    if (row.key == key) return &row;
  return nullptr;
}

void draw_field_menu() {
  clear_window(1, 1, 80, 25, kYellow, kBlue);
  conio::cursor_hidden(true);
  // Which record is being edited, as the main menu says it, on the row above the menu's.
  conio::gotoxy(36, 1);
  put_format("Record %d", q.gameitm_);
  conio::gotoxy(1, 1);
  for (const char* line : kMenuLines) {
    put_text("\n");
    put_text(line);
  }
}

// Shows the field's value and asks; runs its input on Y.
void offer(const FieldRow& field) {
  field.show(q.game.at(static_cast<size_t>(q.gameitm_)));
  clear_window(1, 18, 80, 18, kWhite, kBlue);
  put_text("                    Is this what you want to edit Y/N");
  conio::window(1, 19, 80, 23);
  conio::textcolor(kWhite);
  conio::textbackground(kBlack);
  if (read_key_upper() != 'Y') return;
  conio::clrscr();
  conio::cursor_hidden(false);
  field.input();
}

}  // namespace

void edit_record(int i) {
  q.gameitm_ = i;
  for (;;) {
    draw_field_menu();
    const int key = read_key_upper();
    clear_window(1, 13, 80, 17, kWhite, kBlack);  // the value area
    if (key == 'Q') break;
    if (const FieldRow* field = field_for(key)) offer(*field);
  }
  conio::cursor_hidden(true);
  clear_window(1, 1, 80, 25, kYellow, kBlue);
}
