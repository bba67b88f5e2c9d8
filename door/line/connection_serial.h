// A serial device the door opens itself (/dev/ttyS0, /dev/ttyUSB0, a pty in tests).
//
// The device is in raw mode with CLOCAL off. A receive thread takes the place of the
// UART's interrupt routine: it fills the 1024-byte ReceiveRing and applies the XON/XOFF
// rules. Transmission raises DTR and RTS, waits for CTS, waits while the other side has
// sent XOFF (as long as carrier lasts), and gives each piece of output a budget of about
// 119 seconds for CTS and the transmitter; what cannot go within it is dropped.
//
// Carrier and CTS come from the modem lines (TIOCMGET). A device without modem lines (a
// pseudo-terminal) has carrier until end of input or EIO, and CTS always. The carrier
// line is read when the door looks for keys and when output goes, not for every
// character written.
//
// Output goes in blocks of what the device will take: up to kBlock bytes, less what its
// output queue still holds (TIOCOUTQ), so the bytes written but not yet on the wire after
// the rules were last checked never pass kBlock. CTS and XOFF are checked, and the budget
// starts, once per block.
#pragma once

#include <termios.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "door/line/connection.h"
#include "door/line/enter_key.h"
#include "door/line/receive_ring.h"

class SerialConnection : public Connection {
 public:
  // Opens `device`; null with `err` set when it cannot be opened or is no terminal.
  static std::unique_ptr<SerialConnection> open(const std::string& device, std::string& err);
  // Takes over the open terminal `fd` (closed with the connection); `saved` is its mode
  // before the door changed it.
  SerialConnection(int fd, const termios& saved);
  ~SerialConnection() override;

  void write(const char* data, size_t n) override;
  void flush() override;
  bool carrier() override;
  bool char_waiting() override;
  int get_char() override;
  // Readable when the receive thread has stored a byte or seen the line go.
  int input_fd() const override { return wake_fd_; }
  // A line with modem lines is watched for its carrier as often as the key wait used to
  // look; one without them (a pty) only loses its caller by its reader's end of input.
  int carrier_watch_ms() const override { return has_modem_lines_ ? 100 : -1; }
  // Stops the receive thread, sends what is queued and lowers RTS; DTR stays up, so the
  // line is handed back to the board without a hang-up.
  void close() override;

  // Line speed in bits per second; false (nothing changed) for a speed termios lacks.
  bool set_speed(long rate);
  // Data bits 5-8, parity 0 none / 1 even / 2 odd, stop bits 1-2; false (nothing
  // changed) for any other value.
  bool set_format(int databits, int parity, int stopbits);
  // The format part of set_format on a mode; false (mode unchanged) for a bad value.
  static bool format_mode(termios& mode, int databits, int parity, int stopbits);

  // 1: wait for CTS before sending (tx_rts).
  bool wait_for_cts = true;
  // The receive ring; tests look at its pause and its dropped count.
  const ReceiveRing& ring() const { return ring_; }
  // Budget for CTS and the transmitter per piece of output (2160 ticks of 18.2 Hz).
  static constexpr int kTransmitBudgetMs = 118681;
  // The most output queued in the device at once, so an XOFF takes effect within this
  // many bytes (a UART driver's transmit buffer is one 4 KB page).
  static constexpr size_t kBlock = 4096;
  // The next block's size for `left` bytes to go when the device's output queue holds
  // `queued` bytes (negative: it cannot tell, so nothing is counted as queued).
  static size_t block_size(size_t left, int queued);

 private:
  void take_key(uint8_t c);
  EnterKey enter_;
  void receive_loop();
  void signal_change();
  bool modem_lines(int& bits) const;
  bool has_modem_lines_ = false;
  void read_carrier_line();
  bool wait_until_clear_to_send(int64_t deadline_ms);
  // Waits for XON until `deadline_ms`; false when it passed (a caller whose terminal
  // sent XOFF and never XON has stopped reading: the line counts as gone).
  bool wait_while_paused(int64_t deadline_ms);
  bool send_piece(const char* data, size_t n, int64_t deadline_ms);
  // Waits until the device will take a block and returns its size; 0 when the budget ran
  // out or the line went.
  size_t wait_for_room(size_t left, int64_t deadline_ms);
  bool send_block(const char* data, size_t left, size_t& sent);
  bool apply(const termios& mode);

  int fd_;
  int wake_fd_ = -1;  // eventfd: the receive thread's news for the door's poll
  int stop_fd_ = -1;  // eventfd: tells the receive thread to end
  termios saved_;
  ReceiveRing ring_;
  std::string out_;
  std::atomic<bool> lost_{false};
  bool carrier_line_ = true;  // DCD as last read; a device without modem lines has it
  bool closed_ = false;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::thread receiver_;
};
