// The serial operations over the caller's connection (td.connection).
#pragma once

#include <cstddef>

int TDDetectFOSSIL();
void TDCommOpen(int port);
void TDCommClose();
void TDCommSetBaudRate(long rate);
void TDCommSetDataFormat(int databits, int parity, int stopbits);
void TDCommSetPort(long rate, int databits, int parity, int stopbits);
void TDCommSetFIFO(int trigger);
int TDCommKeyPressed();
int TDCommGetch();
void TDCommPutch(int c);
void TDCommPuts(const char* s);
// Queues `n` bytes for the caller with each line feed followed by a carriage return.
void TDCommWrite(const char* s, size_t n);
int TDCommIsCarrier();
// Sends what the connection has queued.
void TDCommFlush();
