#include "door/line/comm_uart.h"

#include "door/line/connection_serial.h"
#include "door/state.h"

SerialConnection* serial_line() { return dynamic_cast<SerialConnection*>(td.connection); }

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
