#include "door/line/comm_uart.h"

#include "door/line/connection_serial.h"
#include "door/state.h"

// The serial device stops being the caller's line when the UTF-8 layer goes over it
// (door/line/charset.h) or another line is put in place; then there is no UART.
SerialConnection* serial_line() {
  return td.serial != nullptr && td.connection == td.serial ? td.serial : nullptr;
}

int TDCommGetch8250() {
  SerialConnection* serial = serial_line();
  return serial ? serial->get_char() : -1;
}

void TDCommPutch8250(int c) {
  if (SerialConnection* serial = serial_line()) {
    char ch = static_cast<char>(c);
    serial->write(&ch, 1);
  }
}
