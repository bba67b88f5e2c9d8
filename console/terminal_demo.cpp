// A test helper: draws a known screen on its terminal (standard input and output, or the
// terminal named by argument 2), writes "ready" to the file named by argument 1, then
// logs there the code of every key it reads, one per line, until it reads "q" or ESC
// (ESC is also what a terminal that has gone away gives). "r" first leaves the terminal
// as a drop to a shell does, prints a line there and takes the terminal back.
#include <fstream>
#include <iostream>
#include <string>

#include "console/screen.h"
#include "console/ui.h"

namespace {

void draw_box(int top, int left, int bottom, int right, int attr) {
  UIFill(top, left, bottom, right, ' ', attr);
  UIFill(top, left + 1, top, right - 1, 0xCD, attr);
  UIFill(bottom, left + 1, bottom, right - 1, 0xCD, attr);
  UIFill(top + 1, left, bottom - 1, left, 0xBA, attr);
  UIFill(top + 1, right, bottom - 1, right, 0xBA, attr);
  UIFillOne(top, left, 0xC9, attr);
  UIFillOne(top, right, 0xBB, attr);
  UIFillOne(bottom, left, 0xC8, attr);
  UIFillOne(bottom, right, 0xBC, attr);
}

void draw_screen() {
  UIInitialize();
  draw_box(2, 2, 6, 30, 0x1E);  // yellow on blue
  UIOutStr(3, 4, "Zorv \x01 \xB0\xB1\xB2\xDB \x8E");
  UIOutStr(4, 4, "blink");
  for (int col = 4; col <= 8; ++col) ui.screen.at(4, col).attr = 0x9E;
  for (int fg = 0; fg < 16; ++fg) UIFillOne(8, 1 + fg, '#', fg);
  UIFill(24, 1, 25, 80, ' ', 0x70);
  UIOutStr(24, 2, "[F6] Take 5 Minutes");
  UICursorMove(10, 5);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: console_terminal_demo KEYLOG [TTY]\n";
    return 2;
  }
  std::string err;
  auto backend = console::make_terminal_backend(argc > 2 ? argv[2] : "", err);
  if (!backend) {
    std::cerr << err << "\n";
    return 1;
  }
  ui.backend = backend.get();
  draw_screen();
  UIRefresh();
  std::ofstream log(argv[1]);
  log << "ready" << std::endl;
  for (int key; (key = UIGetKey()) != 'q' && key != 27;) {
    if (key == 'r') {
      backend->suspend();
      std::cout << "shell" << std::endl;
      backend->resume();
    }
    log << key << std::endl;
    UIOutStr(12, 1, ("last key " + std::to_string(key) + "   ").c_str());
  }
  ui.backend = nullptr;
  return 0;
}
