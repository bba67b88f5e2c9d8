// The receive and transmit steps of a serial device the door opens itself (what the
// UART's routines were), used by TDCommGetch and TDCommPutch when TDFOSSIL is 0.
#pragma once

class SerialConnection;

// The serial device the door opened itself (td.serial, found when TDCommOpen opened it),
// while it is the caller's line; else null.
SerialConnection* serial_line();

// The next byte of the receive ring 0-255, or -1 when it is empty (or there is no
// serial device).
int TDCommGetch8250();
// Queues one byte for the serial device; it goes out under the CTS, XON/XOFF and
// transmit-budget rules when the door next waits or the queue fills.
void TDCommPutch8250(int c);
