/*
 * Sends text to the current conio window character by character; formatted text is built in a
 * fixed buffer first.
 */
#include "questry/window_text.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>

#include "console/conio.h"

void put_text(std::string_view text) {
  for (char c : text) {
    if (c == '\n') conio::putch('\r');
    // The cast keeps bytes above 127 from turning negative.
    conio::putch(static_cast<unsigned char>(c));
  }
}

void put_format(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // vsnprintf returns the untruncated length: 300 is cut to the 255 characters stored, and an
  // error writes nothing.
  if (length > 0) put_text(std::string_view(text, std::min<size_t>(length, sizeof text - 1)));
}

void clear_window(int left, int top, int right, int bottom, int fore, int back) {
  conio::window(left, top, right, bottom);
  conio::textcolor(fore);
  conio::textbackground(back);
  conio::clrscr();
}
