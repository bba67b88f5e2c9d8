// Door start-up: from the command line to a ready door, ANSI detection and the door's
// own exit routine.
#include "door/startup/startup.h"

#include <string>

#include "console/keys.h"
#include "console/ui.h"
#include "door/clock.h"
#include "door/exit.h"
#include "door/line/comm.h"
#include "door/line/line_choice.h"
#include "door/local/local_console.h"
#include "door/local/statusline.h"
#include "door/local/sysop_log.h"
#include "door/local/window_backlog.h"
#include "door/output.h"
#include "door/slice.h"
#include "door/startup/door_config.h"
#include "door/startup/drop_reader.h"
#include "door/startup/startup_error.h"
#include "door/state.h"

namespace {

constexpr int kBlankAttr = 0x07;

// Argument 2 as the interrupt line of a UART; LOCAL and other words read as 0.
void check_nonstandard_irq() {
  if (td.TDFOSSIL || command_line_count() < 3) return;
  td.TDNonStandardIRQ = drop_number16(command_line_argument(2));
  if (td.TDNonStandardIRQ < 0 || td.TDNonStandardIRQ > 15)
    startup_fail("\376 ERROR: Invalid Nonstandard IRQ!\a\a\n");
}

// CONNECTION=TTY maps COM1-COM4 to /dev/ttyS0-3; any other port (or none) has no
// device, and a caller who can never be reached must not start a silent visit.
void check_serial_port() {
  if (!remote_mode() || td.connection_setting != "TTY" ||
      line_for_setting().kind != LineKind::kNone)
    return;
  const std::string port =
      td.TDSerialPort == 0 ? "no port" : "COM" + std::to_string(td.TDSerialPort);
  startup_fail("\376 ERROR: CONNECTION=TTY takes COM1 to COM4, the drop file names " + port +
               "!\a\a\n");
}

void note_time_on() {
  std::tm now = clock_now().local_time();
  td.timeonh = now.tm_hour;
  td.timeonm = now.tm_min;
  td.timeons = now.tm_sec;
  td.timeon_ms = clock_now().monotonic_ms();
}

void blank_local_screen() {
  window_catch_up();  // what the window still had to draw came before the blank
  UIFill(1, 1, 25, 80, ' ', kBlankAttr);
  UICursorMove(1, 1);
}

}  // namespace

void TDInitialize(int argc, char* argv[]) {
  set_command_line(argc, argv);
  start_sysop_log();  // every start-up error from here on is logged
  detect_multitasker();
  UIInitialize();
  ReadConfigFile();
  open_local_console();  // in remote mode: now that the caller's line is known
  td.TDUserFirstName = td.TDUserName.substr(0, td.TDUserName.find(' '));
  TDDetectFOSSIL();
  check_nonstandard_irq();
  check_serial_port();
  TDCommOpen(td.TDSerialPort);
  TDCommSetPort(td.TDLockedBaudRate ? td.TDLockedBaudRate : td.TDBaudRate, 8, 0, 1);
  register_exit_routine(ExitHandler);
  note_time_on();
  blank_local_screen();
  UpdateStatusLine();
}

int WaitRemoteChar(int seconds) {
  return remote_char_before(clock_now().monotonic_ms() + seconds * 1000LL);
}

int remote_char_before(int64_t deadline_ms) {
  TDCommFlush();
  for (;;) {
    if (!TDCommIsCarrier()) end_program(0);
    if (TDCommKeyPressed()) return TDCommGetch();
    if (clock_now().monotonic_ms() >= deadline_ms) return -1;
    timeslice_until(deadline_ms);
  }
}

void drop_typed_ahead() {
  while (TDCommIsCarrier() && TDCommKeyPressed()) TDCommGetch();
}

// After an answer the rest of it is read until a second passes without a byte, but never
// past kAnsiSettleMs after the answer's wait: a caller typing on (or line noise) must not
// hold the door at its first step, before its time and idle limits run.
int TDDetectANSI() {
  if (!remote_mode()) return 1;
  drop_typed_ahead();
  TDCommPuts(kAnsiProbe);
  const int answer_wait_ms = (td.TDBaudRate >= 2400 ? 3 : 6) * 1000;
  const int64_t last_ms = clock_now().monotonic_ms() + answer_wait_ms + kAnsiSettleMs;
  if (WaitRemoteChar(answer_wait_ms / 1000) != console::key::Esc) return 0;
  for (int64_t now; (now = clock_now().monotonic_ms()) < last_ms;) {
    if (remote_char_before(now + 1000 < last_ms ? now + 1000 : last_ms) == -1) break;
  }
  return 1;
}

void ExitHandler() {
  TDSetColor(7, 0);
  // The pause lets the caller read the last line; after a hang-up nobody reads it, and
  // the board's SIGTERM and SIGKILL follow within seconds.
  if (!remote_mode() || TDCommIsCarrier()) TDDelay(1000);
  TDCommClose();
  blank_local_screen();
  UIRefresh();
  close_local_console();
}
