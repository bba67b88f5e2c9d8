// Throughput of the local mirror on a large ANSI screen file made of colour changes,
// cursor moves, box drawing and text: a character at a time (LocalPutch) and as one
// buffer (LocalWrite, the way screens are shown).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "console/ui.h"
#include "door/local/mirror.h"
#include "door/state.h"

namespace {

// A small fixed generator, so every run measures the same bytes.
class Lcg {
 public:
  int next(int n) {
    state_ = state_ * 1103515245u + 12345u;
    return static_cast<int>((state_ >> 16) % static_cast<uint32_t>(n));
  }

 private:
  uint32_t state_ = 1;
};

void append_colour(std::string& out, Lcg& rng) {
  char seq[16];
  out += ibmtoansi(rng.next(256), seq);
}

void append_move(std::string& out, Lcg& rng) {
  char seq[32];
  std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", 1 + rng.next(23), 1 + rng.next(80));
  out += seq;
}

void append_box(std::string& out, Lcg& rng) {
  static const unsigned char kBox[] = {0xC4, 0xB3, 0xDA, 0xBF, 0xC0, 0xD9, 0xCD,
                                       0xBA, 0xC9, 0xBB, 0xB0, 0xB1, 0xB2, 0xDB};
  const int n = 4 + rng.next(30);
  const auto ch = static_cast<char>(kBox[rng.next(sizeof kBox)]);
  out.append(static_cast<size_t>(n), ch);
}

void append_text(std::string& out, Lcg& rng) {
  static const char* const kWords[] = {"the",    "village", "of",    "zorv", "sleeps", "under", "a",
                                       "copper", "moon",    "while", "the",  "king",   "waits"};
  const int n = 2 + rng.next(8);
  for (int i = 0; i < n; ++i) {
    out += kWords[rng.next(sizeof kWords / sizeof kWords[0])];
    out += ' ';
  }
}

// About `size` bytes of a screen file such as the game shows.
std::string make_ansi_file(size_t size) {
  Lcg rng;
  std::string out;
  out.reserve(size + 64);
  while (out.size() < size) {
    switch (rng.next(10)) {
      case 0:
      case 1:
      case 2: append_colour(out, rng); break;
      case 3: append_move(out, rng); break;
      case 4:
      case 5: append_box(out, rng); break;
      case 6: out += "\r\n"; break;
      case 7: out += "\x1b[K"; break;
      default: append_text(out, rng); break;
    }
  }
  return out;
}

void BM_LocalPutch(benchmark::State& state) {
  const std::string file = make_ansi_file(static_cast<size_t>(state.range(0)));
  reset_door_state();
  ui.backend = nullptr;
  UIReset();
  for (auto _ : state) {
    for (unsigned char c : file) LocalPutch(c);
    benchmark::DoNotOptimize(ui.screen.cells[0][0]);
  }
  const auto chars = static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size());
  state.SetBytesProcessed(chars);
  state.counters["chars_per_second"] =
      benchmark::Counter(static_cast<double>(chars), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LocalPutch)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// The same file as a screen is shown: the whole buffer through LocalWrite.
void BM_LocalWrite(benchmark::State& state) {
  const std::string file = make_ansi_file(static_cast<size_t>(state.range(0)));
  reset_door_state();
  ui.backend = nullptr;
  UIReset();
  for (auto _ : state) {
    LocalWrite(file.data(), file.size());
    benchmark::DoNotOptimize(ui.screen.cells[0][0]);
  }
  const auto chars = static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(file.size());
  state.SetBytesProcessed(chars);
}

BENCHMARK(BM_LocalWrite)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
