// The serial operations of the door, carried out on the caller's connection.
#include "door/comm.h"

#include <cstring>

#include "door/connection.h"
#include "door/exit.h"
#include "door/state.h"

int TDDetectFOSSIL() {
  // A connection handed over by the board plays the part of the FOSSIL driver.
  td.TDFOSSIL = 1;
  return td.TDFOSSIL;
}

void TDCommOpen(int) {}

void TDCommClose() {
  if (!td.connection) return;
  td.connection->flush();
  td.connection->close();
}

void TDCommSetBaudRate(long) {}
void TDCommSetDataFormat(int, int, int) {}
void TDCommSetPort(long, int, int, int) {}
void TDCommSetFIFO(int) {}

int TDCommKeyPressed() { return td.connection && td.connection->char_waiting() ? 1 : 0; }

int TDCommGetch() {
  if (!td.connection) return -1;
  return td.connection->get_char();
}

void TDCommPutch(int c) {
  if (!td.connection) return;
  char ch = static_cast<char>(c);
  td.connection->write(&ch, 1);
}

void TDCommPuts(const char* s) {
  if (td.connection) td.connection->write(s, std::strlen(s));
}

int TDCommIsCarrier() {
  if (hangup_signalled) return 0;
  return td.connection && td.connection->carrier() ? 1 : 0;
}

void TDCommFlush() {
  if (td.connection) td.connection->flush();
}
