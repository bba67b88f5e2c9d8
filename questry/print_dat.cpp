// The whole record on one screen.
#include "console/conio.h"
#include "questry/keyboard.h"
#include "questry/questry.h"
#include "questry/window_text.h"
#include "records/field.h"

void print_dat(int i) {
  // A negative i becomes a huge index, so at() throws for it as for one past the table, before the
  // screen is touched.
  const gameitem& r = q.game.at(static_cast<size_t>(i));
  clear_window(1, 1, 80, 25, 15, 0);  // white on black
  conio::cursor_hidden(true);
  put_format("\nrecord %d\n", i);
  for (std::string_view text :
       {field_text(r.placename), field_text(r.placedes), field_text(r.item_their),
        field_text(r.helpname), field_text(r.helpdes), field_text(r.helpawnser)}) {
    put_text("\n");
    // Stored texts skip put_format, whose 256-byte buffer would cut a longer one.
    put_text(text);
  }
  put_format("\n%d\n%.2f", r.item_amount, static_cast<double>(r.amt_item));
  read_key();
  conio::cursor_hidden(true);
  // Set before clrscr, which fills the window with the current background.
  conio::textbackground(1);
  conio::clrscr();
}
