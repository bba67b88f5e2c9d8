#include "cfg/program.h"

#include <cstdio>
#include <ctime>
#include <exception>
#include <vector>

#include "cfg/config_file.h"
#include "cfg/main_screen.h"
#include "cfg/screen_areas.h"
#include "cfg/state.h"
#include "cfg/terminal_guard.h"
#include "console/conio.h"
#include "console/ui.h"

namespace cfg {

namespace {

// The message of an end by an exception that is no orderly end.
std::string unexpected_failure(const std::string& what) {
  return "ended by an unexpected failure (" + what + "); what was not saved yet is lost";
}

int today_day_of_month() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_mday;
}

}  // namespace

int edit_configuration(int today, std::string& message) {
  try {
    const std::vector<uint8_t> saved = conio::save_screen();
    const int row = UICursorRow(), col = UICursorColumn();
    conio::textcolor(kYellow);
    state.today_date = today;
    print_dat();  // it leaves once zorv.cfg is saved, or without saving
    if (!state.saving_off.empty()) message = "zorv.cfg was not saved: " + state.saving_off;
    conio::clrscr();
    conio::window(1, 1, 80, 25);
    conio::cursor_hidden(false);
    conio::restore_screen(saved);
    UICursorMove(row, col);
    UIRefresh();
    return 0;
  } catch (const ProgramEnded& end) {
    message = end.message;
    return end.code;
  }
}

int run_on_terminal(console::Backend& terminal, int today, std::string& message) {
  int code = 1;
  try {
    GuardedBackend guarded(terminal);
    ui.backend = &guarded;
    UIInitialize();
    conio::reset();
    code = edit_configuration(today, message);
  } catch (const std::exception& e) {  // whatever it is, the terminal is given back first
    message = unexpected_failure(e.what());
  } catch (...) {
    message = unexpected_failure("an exception of an unknown kind");
  }
  ui.backend = nullptr;
  return code;
}

int zorvcfg_main() {
  catch_end_signals();
  std::string message;
  int code = 1;
  try {
    std::string err;
    if (!open_config(err)) {
      std::fprintf(stderr, "zorvcfg: %s\n", err.c_str());
      return 1;
    }
    auto terminal = console::make_terminal_backend(
        "", err, {.keep_shell_screen = true, .need_whole_screen = true});
    if (!terminal) {
      std::fprintf(stderr, "zorvcfg: %s\n", err.c_str());
      return 1;
    }
    code = run_on_terminal(*terminal, today_day_of_month(), message);
  } catch (const std::exception& e) {  // before the screens, or while the terminal is given back
    message = unexpected_failure(e.what());
  } catch (...) {
    message = unexpected_failure("an exception of an unknown kind");
  }  // the terminal is given back here
  if (!message.empty()) std::fprintf(stderr, "zorvcfg: %s\n", message.c_str());
  return code;
}

}  // namespace cfg
