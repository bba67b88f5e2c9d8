// The serial operations over the caller's connection (td.connection).
#pragma once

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
int TDCommIsCarrier();
// Sends what the connection has queued.
void TDCommFlush();
