// A null-modem cable for the serial-line tests: socat's pseudo-terminal pair, one end a
// device under /dev for the door, the other the caller's.
#pragma once

#include <string>

class NullModem {
 public:
  static bool available();
  // Links the two ends under `dir` and opens the caller's.
  explicit NullModem(const std::string& dir);
  // Cuts the cable: the caller's end closes and socat ends, so the door loses carrier.
  ~NullModem();
  NullModem(const NullModem&) = delete;
  NullModem& operator=(const NullModem&) = delete;

  std::string door_device;  // /dev/pts/N
  int caller = -1;

 private:
  int socat_ = -1;
};
