// The serial operations over the caller's connection (td.connection).
#pragma once

#include <cstddef>
#include <string>

// Sets td.TDFOSSIL: 1 when the board hands the line over (standard I/O, a socket), 0 when
// the door opens a serial device itself; returns it.
int TDDetectFOSSIL();
// Opens the caller's line once (COMn only names a serial device); a connection already in
// place, such as a test's, counts as open.
void TDCommOpen(int port);
// Sends what is queued and closes the door's own line; a borrowed one is only forgotten.
void TDCommClose();
// Sets the speed of a serial device; accepted and ignored on a line handed over.
void TDCommSetBaudRate(long rate);
// Sets the data format of a serial device (bits, parity 0 none/1 odd/2 even, stop bits).
void TDCommSetDataFormat(int databits, int parity, int stopbits);
// Speed and data format at once.
void TDCommSetPort(long rate, int databits, int parity, int stopbits);
// 1 when a received character is waiting, else 0.
int TDCommKeyPressed();
// The next received character 0-255, or -1 when none is waiting.
int TDCommGetch();
// Queues one character for the caller, unchanged.
void TDCommPutch(int c);
// Queues a string for the caller, unchanged (no line-end translation).
void TDCommPuts(const char* s);
// Queues `n` bytes for the caller with each line feed followed by a carriage return.
void TDCommWrite(const char* s, size_t n);
// Puts into `wire` what TDCommWrite queues for the same `n` bytes.
void make_line_ends(const char* s, size_t n, std::string& wire);
// Queues bytes whose line ends are made already (make_line_ends), unchanged.
void TDCommWriteMade(const char* s, size_t n);
// 1 while the caller is there (carrier present, no hang-up), else 0.
int TDCommIsCarrier();
// Sends what the connection has queued.
void TDCommFlush();
